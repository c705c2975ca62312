/*
 * Tests points against a turned rectangle with rounded corners, and finds the grid cells under its
 * upright bounding box.
 */
#include "engine/navigation/Footprint.h"

namespace engine {

Footprint Footprint::OfBox(Vec3 center, Quat rotation, Vec3 size) {
    const float heading = Heading(rotation * Axis::Forward) * DegToRad;
    return {.center = ToGround(center),
            .halfSize = glm::abs(ToGround(size)) * 0.5f,
            .forward = {std::sin(heading), std::cos(heading)}};
}

bool Footprint::Contains(Vec2 point) const {
    const Vec2 offset = point - center;
    const Vec2 local{offset.x * forward.y - offset.y * forward.x, glm::dot(offset, forward)};
    // Inside the rectangle the excess is zero, so a radius of zero still admits its edge.
    return SqrLength(glm::max(glm::abs(local) - halfSize, 0.0f)) <= Square(radius);
}

Patch Footprint::Cells(int resolution, float size) const {
    const Vec2 along = glm::abs(forward);
    const Vec2 extent = along * halfSize.y + Vec2(along.y, along.x) * halfSize.x + radius;
    const Int2 first = glm::clamp(CellAt(center - extent, resolution, size), 0, resolution);
    // The limits differ so that a footprint off the grid gets no cells: beyond the far side of 10
    // cells, 10 to 9 counts zero.
    const Int2 last = glm::clamp(CellAt(center + extent, resolution, size), -1, resolution - 1);
    return {first, glm::max(last - first + 1, 0)};
}

} // namespace engine
