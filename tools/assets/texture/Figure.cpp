/*
 * Reads the shape of a picture layer and measures distances to it. Every kind of shape is reduced
 * to a list of points, a flag for whether they close, and a radius, so `Distance` and `Reach` need
 * no case for each kind. Curves are approximated by short straight edges.
 */
#include "assets/texture/Figure.h"

namespace assets {
namespace {

/// Clockwise from straight up, on a picture whose y runs downwards.
Vec2 OnCircle(float radius, float degrees) {
    return Vec2(std::sin(glm::radians(degrees)), -std::cos(glm::radians(degrees))) * radius;
}

std::vector<Vec2> Points(const Json& list) {
    if (list.Items().empty()) list.Fail("expected at least one point");
    return list.As<std::vector<Vec2>>();
}

// The three numbers are the tips, the outer radius and the inner radius, and the corners take the
// two radii in turn. [5, 40, 16] gives 10 corners 36 degrees apart, the first a tip that points
// straight up.
std::vector<Vec2> StarPoints(const Json& star) {
    const auto tipsOuterInner = star.As<Vec3>();
    const int corners = 2 * static_cast<int>(tipsOuterInner.x);
    if (corners < 4) star.Fail("a star needs at least 2 tips");
    std::vector<Vec2> points;
    for (int i = 0; i < corners; ++i) {
        points.push_back(OnCircle(tipsOuterInner[1 + i % 2],
                                  360.0f * static_cast<float>(i) / static_cast<float>(corners)));
    }
    return points;
}

std::vector<Vec2> ArcPoints(Vec3 radiusFromTo) {
    constexpr float Segments = 24;
    std::vector<Vec2> points;
    // Both ends are included, which makes 25 points. Counting in floats is exact for whole numbers
    // this small.
    for (float i = 0; i <= Segments; ++i) {
        points.push_back(
            OnCircle(radiusFromTo.x, glm::mix(radiusFromTo.y, radiusFromTo.z, i / Segments)));
    }
    return points;
}

} // namespace

Figure::Figure(std::vector<Vec2> points, bool isClosed, float radius)
    : _points(std::move(points)), _isClosed(isClosed), _radius(radius) {}

// If a layer names several figures, the first one tested here wins.
std::optional<Figure> Figure::Read(const Json& layer) {
    const float round = layer.Get("round", 0.0f);
    const float halfWidth = layer.Get("width", 1.0f) / 2;
    if (const Json* const circle = layer.Find("circle")) {
        return Figure({Vec2(0.0f)}, false, circle->As<float>());
    }
    if (const Json* const rect = layer.Find("rect")) {
        // The corners move in by `round`, and the radius grows them back, so the size stays as
        // given: 40 x 20 with a round of 5 has its corners at 15 and 5. Polygons and stars are not
        // moved in and grow beyond their points.
        const Vec2 half = rect->As<Vec2>() / 2.0f - round;
        return Figure({-half, {half.x, -half.y}, half, {-half.x, half.y}}, true, round);
    }
    if (const Json* const polygon = layer.Find("polygon"))
        return Figure(Points(*polygon), true, round);
    if (const Json* const star = layer.Find("star")) return Figure(StarPoints(*star), true, round);
    if (const Json* const line = layer.Find("line")) return Figure(Points(*line), false, halfWidth);
    if (const Json* const arc = layer.Find("arc"))
        return Figure(ArcPoints(arc->As<Vec3>()), false, halfWidth);
    return std::nullopt;
}

// Finds the nearest edge by squared distance and takes a single root at the end. The crossing test
// divides by `edge.y` only if the ends lie on different sides of the point's height, so never by
// zero.
float Figure::Distance(Vec2 point) const {
    float nearest = engine::Infinity;
    bool isInside = false;
    // A closed figure starts at its last point to include the closing edge. An open one starts
    // with an edge of no length, which is what lets a circle work with its single point.
    Vec2 from = _isClosed ? _points.back() : _points.front();
    for (const Vec2& to : _points) {
        const Vec2 edge = to - from;
        const Vec2 offset = point - from;
        // The lower limit avoids 0 / 0 on an edge of no length.
        const float along = glm::dot(offset, edge) / std::max(engine::SqrLength(edge), 1e-9f);
        nearest = std::min(nearest, engine::SqrLength(offset - edge * engine::Clamp01(along)));
        // A ray from inside crosses the outline an odd number of times.
        if ((from.y > point.y) != (to.y > point.y) && offset.x < edge.x * offset.y / edge.y) {
            isInside = !isInside;
        }
        from = to;
    }
    // The radius is taken off after the sign: 3 outside a rectangle's inner outline with a round
    // of 5 gives -2, which is inside.
    return std::sqrt(nearest) * (_isClosed && isInside ? -1.0f : 1.0f) - _radius;
}

float Figure::Reach() const {
    float reach = 0;
    for (const Vec2& point : _points)
        reach = std::max(reach, glm::length(point));
    return reach + _radius;
}

} // namespace assets
