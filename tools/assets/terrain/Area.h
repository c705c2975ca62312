#pragma once

#include "assets/terrain/Reading.h"

#include <functional>

namespace assets::terrain {

using Polyline = std::vector<Vec2>;

/// A place on a polyline.
struct Foot {
    float distance = engine::Infinity;
    /// The index of the segment's first point, plus the fraction of the segment.
    float along = 0.0f;
};

Foot NearestOn(const Polyline& line, Vec2 point);
/// Points `spacing` apart, or as near to that as fits, from the first point of `line` to its last.
Polyline Resample(const Polyline& line, float spacing);
/// The "path" of a feature: a curve through its points, unless it is "straight".
Polyline ReadPath(const Json& feature);
/// The vector that points along a compass heading.
Vec2 Bearing(float yaw);
/// `direction` turned a quarter to the right.
inline Vec2 RightOf(Vec2 direction) {
    return {direction.y, -direction.x};
}

/// Evenly spaced points over the terrain, such as its height samples or its texels.
struct Lattice {
    float first;
    float step;
    int count;

    /// The middles of `count` cells that span `size` metres.
    static Lattice OfCells(int count, float size);
    Vec2 At(Int2 index) const { return first + Vec2(index) * step; }
};

/// The part of the terrain that a feature applies to.
class Area {
public:
    /// The members of a feature that `Read` understands.
    static constexpr std::string_view Keys =
        "at radius size yaw polygon path straight width rim rough";

    /// A feature that names no shape covers everything.
    static Area Read(const Json& feature, float terrainSize, int seed);
    static Area Polygon(Polyline corners);

    /// How far `point` lies inside the edge; negative outside.
    float Depth(Vec2 point) const;
    /// The depth of its deepest point, or an estimate of it.
    float MaxDepth() const;
    Vec2 Center() const;
    /// The middle line of a path, or the closed outline of a polygon.
    const Polyline& Points() const { return _points; }

    using Visitor = std::function<void(Int2 index, Vec2 point, float depth)>;
    /// Visits the points of `lattice` that lie inside, or at most `margin` outside.
    void ForEach(const Lattice& lattice, float margin, const Visitor& visit) const;

private:
    enum class Shape { Everything, Rim, Polygon, Stroke };

    static Area ReadShape(const Json& feature, float terrainSize);
    float SmoothDepth(Vec2 point) const;

    Shape _shape = Shape::Everything;
    Polyline _points;
    /// Half the width of a stroke, or half the side of the square within a rim.
    float _radius = 0.0f;
    float _rimWidth = 0.0f;
    /// How far the edge wanders in and out.
    float _roughness = 0.0f;
    int _seed = 0;
};

} // namespace assets::terrain
