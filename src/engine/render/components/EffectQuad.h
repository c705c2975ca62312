#pragma once

#include "engine/render/assets/Texture.h"

namespace engine {

/// One particle, or one stretch of a trail, as it looks at this moment.
struct EffectQuad {
    enum class Kind {
        /// Turned to the camera.
        Facing,
        /// Lying level, like a ring on water.
        Level,
        /// Reaching from `position` to `tail`.
        Streak,
        /// A streak that shows only the middle row of its texture, so that it joins its neighbours.
        Ribbon
    };

    Kind kind = Kind::Facing;
    Vec3 position{};
    /// Width in metres.
    float size = 1.0f;
    Color color;
    /// Degrees.
    float rotation = 0.0f;
    Vec3 tail{};
    float tailSize = 1.0f;
    Color tailColor;
    /// None for a soft round spot.
    const Texture* texture = nullptr;
    /// From 0, covering what lies behind, to 1, adding light to it.
    float glow = 0.0f;
    bool isLit = false;
};

} // namespace engine
