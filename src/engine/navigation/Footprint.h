#pragma once

#include "engine/terrain/Grid.h"

namespace engine {

/// The ground that something stands on: a turned rectangle, grown all round by `radius`.
struct Footprint {
    Vec2 center{};
    /// Along the footprint's own right and forward.
    Vec2 halfSize{};
    Vec2 forward{0.0f, 1.0f};
    float radius = 0.0f;

    /// Of a box with its middle at `center`. Only its heading counts, not its tilt.
    static Footprint OfBox(Vec3 center, Quat rotation, Vec3 size);

    Footprint Grown(float margin) const { return {center, halfSize, forward, radius + margin}; }
    /// The radius of a circle around it.
    float Reach() const { return Length(halfSize) + radius; }
    bool Contains(Vec2 point) const;
    /// The cells it may touch, of a grid that spans `size` metres with `resolution` cells.
    Patch Cells(int resolution, float size) const;

    bool operator==(const Footprint&) const = default;
};

} // namespace engine
