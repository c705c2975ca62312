/*
 * Tests, grows and moves axis-aligned rectangles and boxes. An empty box has its corners at
 * opposite infinities, so `Encapsulate` takes it without a special case, while `Transformed` and
 * `Intersect` return early on it.
 */
#include "engine/core/Geometry.h"

namespace engine {

bool Rect::Contains(Vec2 point) const {
    return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
}

bool Rect::Overlaps(const Rect& other) const {
    // Strict, so rectangles that only share an edge do not overlap; boxes that touch do, which
    // lets `Bounds::Contains` pass a point as a box without size.
    return other.max.x > min.x && other.min.x < max.x && other.max.y > min.y && other.min.y < max.y;
}

void Bounds::Encapsulate(Vec3 point) {
    Encapsulate({point, point});
}

void Bounds::Encapsulate(const Bounds& other) {
    min = glm::min(min, other.min);
    max = glm::max(max, other.max);
}

bool Bounds::Contains(Vec3 point) const {
    return Overlaps({point, point});
}

bool Bounds::Overlaps(const Bounds& other) const {
    return glm::all(glm::lessThanEqual(min, other.max)) &&
           glm::all(glm::lessThanEqual(other.min, max));
}

Bounds Bounds::Transformed(const Mat4& matrix) const {
    if (IsEmpty()) return {};
    const Vec3 center = TransformPoint(matrix, Center());
    const Vec3 half = Extents();
    // Absolute columns add up the farthest reach on each axis: half sizes (2, 1, 1) turned 90
    // degrees about z reach (1, 2, 1).
    const Vec3 reach = glm::abs(Vec3(matrix[0])) * half.x + glm::abs(Vec3(matrix[1])) * half.y +
                       glm::abs(Vec3(matrix[2])) * half.z;
    return {center - reach, center + reach};
}

std::optional<float> Bounds::Intersect(const Ray& ray) const {
    if (IsEmpty()) return std::nullopt;
    float enter = 0.0f;
    float leave = Infinity;
    for (int axis = 0; axis < 3; ++axis) {
        const float toMin = min[axis] - ray.origin[axis];
        const float toMax = max[axis] - ray.origin[axis];
        const float step = ray.direction[axis];
        // Parallel to this pair of faces: dividing would give NaN for an origin on a face.
        if (step == 0.0f) {
            if (toMin > 0.0f || toMax < 0.0f) return std::nullopt;
            continue;
        }
        // The inner min and max put the two faces in order when the direction is negative.
        enter = std::max(enter, std::min(toMin / step, toMax / step));
        leave = std::min(leave, std::max(toMin / step, toMax / step));
    }
    return enter <= leave ? std::optional(enter) : std::nullopt;
}

} // namespace engine
