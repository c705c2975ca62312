/*
 * Reads regions of the terrain from features and measures how deep a point lies in them, positive
 * inside and negative outside. Read picks a shape and its roughness; SmoothDepth gives the
 * distance to the clean edge, and Depth lets noise move that edge. Strokes and polygons both rest
 * on NearestOn, with polygons kept as closed outlines. ForEach walks a lattice and relies on depth
 * changing no faster than the distance moved. Helpers here also curve and resample paths.
 */
#include "assets/terrain/Area.h"

#include "engine/core/Noise.h"

namespace assets::terrain {

using namespace engine;

namespace {

constexpr float CurveStep = 6.0f;
constexpr float DefaultPathWidth = 6.0f;
/// A side of the blocks of points that are passed over together when they lie far outside.
constexpr int BlockSide = 16;

Polyline ReadPoints(const Json& list, std::size_t minCount) {
    Polyline points;
    for (const Json& item : list.Items())
        points.push_back(PairInRange(item, -MaxLength, MaxLength));
    if (points.size() < minCount) list.Fail(fmt::format("needs at least {} points", minCount));
    return points;
}

/// A cubic Hermite curve whose tangents scale with each span, so that a short span beside a long
/// one does not loop.
Polyline CurveThrough(const Polyline& points) {
    // The direction from the previous point to the next, or along the sole span at either end.
    // Adjoining spans share it, so the curve has no kink at a point.
    const auto tangent = [&](std::size_t i) {
        return Normalized(points[std::min(i + 1, points.size() - 1)] - points[i ? i - 1 : 0]);
    };
    Polyline curve{points.front()};
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const float span = Length(points[i + 1] - points[i]);
        const int steps = std::max(CeilToInt(span / CurveStep), 1);
        // Starts at 1 because the last span already added this point. A span of 24 takes 4 steps,
        // and a span of 0 still takes one.
        for (int step = 1; step <= steps; ++step) {
            const float t = static_cast<float>(step) / static_cast<float>(steps);
            // The two tangent terms of the Hermite form; SmoothStep below supplies the terms for
            // the points. Halfway along a span of 24 the offset is 3 times the difference of the
            // tangents.
            const Vec2 bend = tangent(i) * (t * Square(1 - t)) - tangent(i + 1) * (t * t * (1 - t));
            curve.push_back(Lerp(points[i], points[i + 1], SmoothStep(0, 1, t)) + bend * span);
        }
    }
    return curve;
}

// Counts the edges crossed on the way towards positive x; an odd number means inside. The outline
// must repeat its first point at the end, or its last edge is missed.
bool Encloses(const Polyline& outline, Vec2 point) {
    bool isInside = false;
    for (std::size_t i = 1; i < outline.size(); ++i) {
        const Vec2 a = outline[i - 1];
        const Vec2 b = outline[i];
        // Comparing with > at both ends counts a shared corner once and skips level edges, so the
        // division below never meets a zero.
        if ((a.y > point.y) == (b.y > point.y)) continue;
        if (point.x < a.x + (b.x - a.x) * (point.y - a.y) / (b.y - a.y)) isInside = !isInside;
    }
    return isInside;
}

} // namespace

Foot NearestOn(const Polyline& line, Vec2 point) {
    // Starting from the first point makes a line of one point work, which is how a round area is
    // stored. The line must not be empty.
    Foot best{Length(point - line.front())};
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        const Vec2 span = line[i + 1] - line[i];
        const float t = Clamp01(glm::dot(point - line[i], span) / std::max(SqrLength(span), 1e-6f));
        const float distance = Length(point - line[i] - span * t);
        // The second value is the place along the line: 2.25 is a quarter of the way through the
        // third span.
        if (distance < best.distance) best = {distance, static_cast<float>(i) + t};
    }
    return best;
}

Polyline Resample(const Polyline& line, float spacing) {
    std::vector<float> reached{0.0f};
    for (std::size_t i = 1; i < line.size(); ++i) {
        reached.push_back(reached.back() + Length(line[i] - line[i - 1]));
    }
    // The step count is rounded and the spacing adjusted, so both ends are hit: a length of 100 at
    // a spacing of 30 gives 3 steps of 33.3. The line needs at least two points.
    const int steps = std::max(RoundToInt(reached.back() / spacing), 1);
    Polyline points;
    std::size_t end = 1;
    for (int step = 0; step <= steps; ++step) {
        const float distance =
            reached.back() * static_cast<float>(step) / static_cast<float>(steps);
        // Distances rise from step to step, so the search carries on from the last span and never
        // goes back.
        while (end + 1 < line.size() && reached[end] < distance)
            ++end;
        points.push_back(
            Lerp(line[end - 1], line[end], InverseLerp(reached[end - 1], reached[end], distance)));
    }
    return points;
}

Polyline ReadPath(const Json& feature) {
    const Polyline points = ReadPoints(feature["path"], 2);
    return feature.Get("straight", false) ? points : CurveThrough(points);
}

// Yaw is in degrees: 0 points along positive y and 90 along positive x.
Vec2 Bearing(float yaw) {
    return {std::sin(yaw * DegToRad), std::cos(yaw * DegToRad)};
}

// Points sit at the middles of cells centred on the origin: 4 cells over a size of 8 start at -3
// and step by 2.
Lattice Lattice::OfCells(int count, float size) {
    const float step = size / static_cast<float>(count);
    return {(step - size) * 0.5f, step, count};
}

Area Area::Read(const Json& feature, float terrainSize, int seed) {
    Area area = ReadShape(feature, terrainSize);
    area._roughness = LengthOf(feature, "rough", 0.0f);
    area._seed = seed;
    return area;
}

// The first key found decides, in the order below, so a "path" wins over a "rim". With none of
// them the area keeps its default shape.
Area Area::ReadShape(const Json& feature, float terrainSize) {
    if (const Json* const corners = feature.Find("polygon"))
        return Polygon(ReadPoints(*corners, 3));
    if (const Json* const size = feature.Find("size")) {
        const Vec2 center = PairInRange(feature["at"], -MaxLength, MaxLength);
        const Vec2 half = PairInRange(*size, 0.0f, MaxLength) * 0.5f;
        const Vec2 forward = Bearing(feature.Get("yaw", 0.0f));
        const Vec2 across = RightOf(forward) * half.x;
        const Vec2 along = forward * half.y;
        // The corners go round the rectangle in order; any crossing would spoil the inside test.
        return Polygon({center - across - along, center + across - along, center + across + along,
                        center - across + along});
    }

    Area area;
    if (feature.Find("path")) {
        area._shape = Shape::Stroke;
        area._points = ReadPath(feature);
        area._radius = LengthOf(feature, "width", DefaultPathWidth) * 0.5f;
    } else if (feature.Find("at") || feature.Find("radius")) {
        // A round area is a stroke along a single point.
        area._shape = Shape::Stroke;
        area._points = {PairInRange(feature["at"], -MaxLength, MaxLength)};
        area._radius = InRange(feature["radius"], 0.0f, MaxLength);
    } else if (feature.Find("rim")) {
        area._shape = Shape::Rim;
        area._rimWidth = InRange(feature["rim"], 0.0f, terrainSize * 0.5f);
        // Half the side of the inner square that the rim leaves free: a terrain of 200 with a rim
        // of 30 gives 70.
        area._radius = terrainSize * 0.5f - area._rimWidth;
    }
    return area;
}

Area Area::Polygon(Polyline corners) {
    Area area;
    area._shape = Shape::Polygon;
    area._points = std::move(corners);
    // Closes the outline, so that Encloses and NearestOn see the last edge too.
    area._points.push_back(area._points.front());
    return area;
}

float Area::Depth(Vec2 point) const {
    if (_roughness == 0.0f) return SmoothDepth(point);
    const Vec2 at = point / std::max(_roughness * 4.0f, 30.0f);
    // Clamping keeps the wander within one roughness either way, a bound that ForEach counts on
    // when it skips blocks.
    const float wander = Clamp01(FractalNoise(at.x, at.y, 2, _seed)) * 2.0f - 1.0f;
    return SmoothDepth(point) + wander * _roughness;
}

float Area::SmoothDepth(Vec2 point) const {
    switch (_shape) {
    case Shape::Rim: {
        // The inner square has rounded corners, so that a raised rim has no creases.
        const float rounding = std::min(_rimWidth, _radius);
        const Vec2 beyond = glm::abs(point) - (_radius - rounding);
        // With a half side of 70 and a rim of 30, the point (100, 0) gives 60 - 30 = 30, the inner
        // edge at (70, 0) gives 0 and the centre -70.
        return Length(glm::max(beyond, 0.0f)) + std::min(std::max(beyond.x, beyond.y), 0.0f) -
               rounding;
    }
    case Shape::Polygon:
        return NearestOn(_points, point).distance * (Encloses(_points, point) ? 1.0f : -1.0f);
    case Shape::Stroke: return _radius - NearestOn(_points, point).distance;
    case Shape::Everything: break;
    }
    return MaxLength;
}

float Area::MaxDepth() const {
    if (_shape == Shape::Rim) return _rimWidth;
    // A polygon is measured at the mean of its corners, an estimate that may fall outside a
    // concave one, hence the absolute value. Roughness is left out.
    return _shape == Shape::Stroke ? _radius : std::abs(SmoothDepth(Center()));
}

Vec2 Area::Center() const {
    // The closing point repeats the first corner and would count it twice. Without points the
    // result is the origin.
    const std::size_t count = _points.size() - (_shape == Shape::Polygon ? 1 : 0);
    Vec2 center{};
    for (std::size_t i = 0; i < count; ++i)
        center += _points[i] / static_cast<float>(count);
    return center;
}

void Area::ForEach(const Lattice& lattice, float margin, const Visitor& visit) const {
    // A block is judged by one point near its middle. Its other points lie at most 8 steps away on
    // each axis, about 11.3 in a straight line, so allowing 16 steps plus the roughness skips none
    // that should be visited.
    const float blockReach = margin + _roughness + BlockSide * lattice.step;
    for (int top = 0; top < lattice.count; top += BlockSide) {
        for (int left = 0; left < lattice.count; left += BlockSide) {
            if (SmoothDepth(lattice.At(Int2(left, top) + BlockSide / 2)) < -blockReach) continue;
            for (int z = top; z < std::min(top + BlockSide, lattice.count); ++z) {
                for (int x = left; x < std::min(left + BlockSide, lattice.count); ++x) {
                    const Vec2 point = lattice.At({x, z});
                    const float depth = Depth(point);
                    // Points up to `margin` outside are visited too, with a negative depth. They
                    // arrive block by block, not row by row.
                    if (depth >= -margin) visit({x, z}, point, depth);
                }
            }
        }
    }
}

} // namespace assets::terrain
