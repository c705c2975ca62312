#pragma once

#include "engine/core/Color.h"

#include <vector>

namespace engine {

/// The sky and the air of a place. The defaults are a fair summer's day.
struct Weather {
    Color zenithColor{0.29f, 0.53f, 0.82f};
    /// Of the horizon, and of everything far away.
    Color hazeColor{0.76f, 0.84f, 0.89f};
    /// Of the haze around the sun.
    Color glowColor{1.0f, 0.94f, 0.80f};
    /// Metres at which haze has taken half of a thing's colour.
    float hazeDistance = 750.0f;
    /// The light that falls from the sky, and that which the ground throws back.
    Color skyLight{0.60f, 0.66f, 0.78f};
    Color groundLight{0.50f, 0.47f, 0.40f};
    /// 0 for a clear sky, 1 for an overcast one.
    float cloudCover = 0.38f;
    Color cloudColor{1.0f, 0.99f, 0.96f};
    Color cloudShade{0.72f, 0.77f, 0.86f};
    /// How many degrees the far ridges rise above the horizon; 0 for none.
    float hillHeight = 3.6f;
    Color hillColor{0.30f, 0.45f, 0.56f};
    /// A stretch of horizon without ridges, such as the sea: its heading and width in degrees.
    Vec2 hillGap{};
    /// Metres a second. It carries clouds and smoke and bends the grass.
    Vec3 wind{1.6f, 0.0f, 0.7f};

    bool operator==(const Weather&) const = default;
};

/// The light that one picture is drawn in. Amounts of light are linear.
struct Lighting {
    struct Lamp {
        Vec3 position{};
        float range = 0.0f;
        Vec3 light{};
    };

    Weather weather;
    Vec3 toSun = Axis::Up;
    Vec3 sunLight{};
    /// 0 when the sun casts no shadows.
    float shadowStrength = 0.0f;
    /// The most telling first.
    std::vector<Lamp> lamps;
    float time = 0.0f;
};

} // namespace engine
