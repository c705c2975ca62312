#pragma once

#include "engine/core/Math.h"

#include <optional>

namespace engine {

/// A half-line; `direction` has unit length.
struct Ray {
    Vec3 origin{};
    Vec3 direction = Axis::Forward;

    Vec3 At(float distance) const { return origin + direction * distance; }
};

/// An axis-aligned rectangle, y up.
struct Rect {
    Vec2 min{};
    Vec2 max{};

    Vec2 Size() const { return max - min; }
    Vec2 Center() const { return (min + max) * 0.5f; }
    float Width() const { return max.x - min.x; }
    float Height() const { return max.y - min.y; }
    bool Contains(Vec2 point) const;
    bool Overlaps(const Rect& other) const;

    bool operator==(const Rect&) const = default;
};

/// An axis-aligned box. It starts out empty and grows around what it is given.
struct Bounds {
    Vec3 min{Infinity};
    Vec3 max{-Infinity};

    static Bounds Around(Vec3 center, Vec3 size) {
        return {center - size * 0.5f, center + size * 0.5f};
    }

    bool IsEmpty() const { return min.x > max.x; }
    Vec3 Size() const { return max - min; }
    Vec3 Center() const { return (min + max) * 0.5f; }
    /// Half the size.
    Vec3 Extents() const { return Size() * 0.5f; }

    void Encapsulate(Vec3 point);
    void Encapsulate(const Bounds& other);
    bool Contains(Vec3 point) const;
    bool Overlaps(const Bounds& other) const;
    /// The box around this one after `matrix` has moved it.
    Bounds Transformed(const Mat4& matrix) const;
    /// How far along `ray` it enters the box; 0 when it starts inside.
    std::optional<float> Intersect(const Ray& ray) const;
};

} // namespace engine
