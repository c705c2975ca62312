/*
 * Appends shapes to unindexed triangle lists, three vertices to a triangle, and cuts such lists
 * along lines. Rounded shapes are made of vertex loops at different depths of one outline, joined
 * by bands, with a ramp value in their uvs that passes 0.5 on the visible edge. The cuts blend
 * position, uv and colour at new vertices, so pictures and soft edges continue unbroken up to the
 * cut.
 */
#include "engine/ui/graphics/TriangleStream.h"

#include "engine/ui/text/GlyphAtlas.h"

#include <array>

namespace engine {
namespace {

// How far the distance field of a filled shape reaches to each side of its outline.
constexpr float Fringe = 2.0f;

/// The outline of a rounded rectangle, from which loops of vertices are taken at any depth.
class RoundedOutline {
public:
    // The radius is at most half the shorter side, which is itself kept from going negative
    // because `std::clamp` needs ordered bounds. Steps grow with the root of the radius: 16 gives
    // 4 * 1.5 = 6, and a square corner still gets 1.
    RoundedOutline(const Rect& place, float radius)
        : _place(place), _deepest(std::max(std::min(place.Width(), place.Height()) * 0.5f, 0.0f)),
          _radius(std::clamp(radius, 0.0f, _deepest)),
          _stepsPerCorner(std::clamp(CeilToInt(std::sqrt(_radius) * 1.5f), 1, 16)) {}

    float Deepest() const { return _deepest; }

    /// Counter-clockwise, `depth` inside the outline.
    TriangleStream Loop(float depth, float inside, Color color) const {
        // The order matches the quarter turns below: the first corner, at the top right, covers 0
        // to 90 degrees.
        constexpr std::array<Vec2, 4> Corners = {{{1, 1}, {-1, 1}, {-1, -1}, {1, -1}}};
        // A square corner stays square on the outside as well.
        const float radius = _radius > 0.0f ? std::max(_radius - depth, 0.0f) : 0.0f;
        // From the middle of the place to the centres of the corner arcs. For 100 by 60 with a
        // radius of 10, a depth of 2 leaves a radius of 8 and a reach of 40 by 20, the same
        // centres as at depth 0.
        const Vec2 reach = _place.Size() * 0.5f - (depth + radius);

        TriangleStream loop;
        float quarter = 0.0f;
        for (const Vec2& corner : Corners) {
            // Both ends are included, and points may coincide when the radius is 0. Loops of one
            // outline thus have equally many vertices at any depth, which `AppendBand` relies on.
            for (int step = 0; step <= _stepsPerCorner; ++step) {
                const float angle = (quarter + float(step) / float(_stepsPerCorner)) * Pi * 0.5f;
                const Vec2 point = _place.Center() + corner * reach +
                                   Vec2(std::cos(angle), std::sin(angle)) * radius;
                loop.push_back({Vec3(point, 0.0f), GlyphAtlas::RampUv(inside), color});
            }
            quarter += 1.0f;
        }
        return loop;
    }

private:
    // The order of these fields matters: the constructor computes each of the last three from
    // those before it.
    Rect _place;
    float _deepest;
    float _radius;
    int _stepsPerCorner;
};

void AppendBand(TriangleStream& mesh, const TriangleStream& outer, const TriangleStream& inner) {
    for (std::size_t i = 0; i < outer.size(); ++i) {
        // Vertices are paired by index, so both loops need the same length; the remainder joins
        // the last pair to the first.
        const std::size_t next = (i + 1) % outer.size();
        mesh.insert(mesh.end(),
                    {outer[i], inner[i], inner[next], inner[next], outer[next], outer[i]});
    }
}

void AppendFan(TriangleStream& mesh, std::span<const UiVertex> polygon) {
    // Right for convex polygons only. Fewer than three vertices add nothing.
    for (std::size_t i = 2; i < polygon.size(); ++i) {
        mesh.insert(mesh.end(), {polygon[0], polygon[i - 1], polygon[i]});
    }
}

} // namespace

void AppendQuad(TriangleStream& mesh, const Rect& place, const Rect& uv, Color color) {
    const UiVertex bottomLeft{{place.min, 0.0f}, uv.min, color};
    const UiVertex topLeft{{place.min.x, place.max.y, 0.0f}, {uv.min.x, uv.max.y}, color};
    const UiVertex topRight{{place.max, 0.0f}, uv.max, color};
    const UiVertex bottomRight{{place.max.x, place.min.y, 0.0f}, {uv.max.x, uv.min.y}, color};
    mesh.insert(mesh.end(), {bottomLeft, topLeft, topRight, topRight, bottomRight, bottomLeft});
}

void AppendNineSlice(TriangleStream& mesh, const Rect& place, Vec4 border, Vec4 uvBorder,
                     Color color) {
    const Vec2 low(border.x, border.y);
    const Vec2 high(border.z, border.w);
    // Borders too large for the place shrink, separately on each axis: 20 and 20 in a width of 30
    // are scaled by 0.75 to 15 each, which leaves the middle empty. The tiny minimum avoids
    // dividing by zero without borders.
    const Vec2 fit = glm::min(place.Size() / glm::max(low + high, Vec2(1e-5f)), Vec2(1.0f));
    const std::array cuts = {place.min, place.min + low * fit, place.max - high * fit, place.max};
    const std::array uvs = {Vec2(0.0f), Vec2(uvBorder.x, uvBorder.y),
                            1.0f - Vec2(uvBorder.z, uvBorder.w), Vec2(1.0f)};
    for (std::size_t y = 0; y < 3; ++y) {
        for (std::size_t x = 0; x < 3; ++x) {
            AppendQuad(mesh, {{cuts[x].x, cuts[y].y}, {cuts[x + 1].x, cuts[y + 1].y}},
                       {{uvs[x].x, uvs[y].y}, {uvs[x + 1].x, uvs[y + 1].y}}, color);
        }
    }
}

void AppendRoundedRect(TriangleStream& mesh, const Rect& place, float radius, Color color) {
    const RoundedOutline outline(place, radius);
    // Half the shorter side is the limit, beyond which the core would turn inside out: a place 3
    // units high gets a fringe of 1.5.
    const float fringe = std::min(Fringe, outline.Deepest());
    const TriangleStream core = outline.Loop(fringe, 1.0f, color);
    AppendFan(mesh, core);
    // The ramp runs from 0 outside to 1 at the core, so it is 0.5 on the outline itself.
    AppendBand(mesh, outline.Loop(-fringe, 0.0f, color), core);
}

void AppendRoundedOutline(TriangleStream& mesh, const Rect& place, float radius, float width,
                          Color color) {
    // The field peaks along the middle of the stroke and passes 0.5 on both of its edges.
    const RoundedOutline outline(place, radius);
    // For a width of 4 the loops lie at depths -2, 2 and 6, so the ramp is 0.5 at depths 0 and 4,
    // where the stroke begins and ends.
    const TriangleStream ridge = outline.Loop(width * 0.5f, 1.0f, color);
    AppendBand(mesh, outline.Loop(width * -0.5f, 0.0f, color), ridge);
    AppendBand(mesh, ridge, outline.Loop(width * 1.5f, 0.0f, color));
}

void KeepHalfPlane(TriangleStream& mesh, Vec2 point, Vec2 normal) {
    // Positive on the side that is kept. Only signs and ratios are used, so the normal need not
    // have unit length.
    const auto height = [&](const UiVertex& vertex) {
        return glm::dot(Vec2(vertex.position) - point, normal);
    };
    TriangleStream kept;
    TriangleStream polygon;
    for (std::size_t first = 0; first + 2 < mesh.size(); first += 3) {
        polygon.clear();
        for (std::size_t i = 0; i < 3; ++i) {
            const UiVertex& from = mesh[first + i];
            const UiVertex& to = mesh[first + (i + 1) % 3];
            if (height(from) >= 0.0f) polygon.push_back(from);
            // An edge that crosses the line gets a new vertex there: heights of 3 and -1 give 3 /
            // 4 = 0.75 of the way. The signs differ, so the divisor is not zero. A cut triangle
            // leaves three or four vertices, still convex.
            if ((height(from) >= 0.0f) != (height(to) >= 0.0f)) {
                polygon.push_back(
                    BlendVertices(from, to, height(from) / (height(from) - height(to))));
            }
        }
        AppendFan(kept, polygon);
    }
    mesh = std::move(kept);
}

void KeepSector(TriangleStream& mesh, Vec2 center, float share) {
    // Each half of the turn is convex, so it is the meeting of two half planes.
    const float angle = share * 2.0f * Pi;
    // The hand starts at the top and turns clockwise. A share of 0.25 gives the normal (0, 1),
    // which with the right half leaves the upper right quarter.
    const Vec2 behindHand(-std::cos(angle), std::sin(angle));
    // Copied before the first cut, which removes the left half from `mesh`.
    TriangleStream left = mesh;
    KeepHalfPlane(mesh, center, {1, 0});
    if (share <= 0.5f) {
        KeepHalfPlane(mesh, center, behindHand);
        return;
    }
    // Past half a turn the right half stays whole and the left is cut: a share of 0.75 gives the
    // normal (0, -1) and adds the lower left quarter.
    KeepHalfPlane(left, center, {-1, 0});
    KeepHalfPlane(left, center, behindHand);
    mesh.insert(mesh.end(), left.begin(), left.end());
}

UiVertex BlendVertices(const UiVertex& from, const UiVertex& to, float t) {
    return {Lerp(from.position, to.position, t), Lerp(from.uv, to.uv, t),
            Lerp(from.color, to.color, t)};
}

} // namespace engine
