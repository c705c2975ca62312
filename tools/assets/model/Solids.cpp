/*
 * Makes and cuts the polygons that models consist of. Lathe produces rings for Loft, which joins
 * neighbouring rings with quads and closes the ends with Fill; Fill cuts concave outlines into
 * convex faces, which can then be drawn as fans. Loft and Belt fix the winding at the end, by the
 * sign of the enclosed volume, so callers may list points in either direction. Blob starts from an
 * icosahedron that is already wound outwards.
 */
#include "assets/model/Solids.h"

#include "assets/driver/Hash.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace assets {
namespace {

// Slack for rounding, so that corners on a straight line still count as convex.
constexpr float Tolerance = 1e-5f;

Face MakeFace(const Ring& points) {
    Face face;
    for (const Vec3& point : points) {
        // Checking the first corner as well removes a last point that closes the loop. The quad
        // {a, b, c, c} becomes a triangle. The comparison is exact, so points meant to merge must
        // be computed alike.
        const bool repeats =
            !face.empty() && (face.back().position == point || face.front().position == point);
        if (!repeats) face.push_back({point});
    }
    return face;
}

void Append(Faces& faces, const Faces& more) {
    faces.insert(faces.end(), more.begin(), more.end());
}

bool TurnsWith(Vec3 normal, Vec3 a, Vec3 b, Vec3 c) {
    // Tests whether the path from a over b to c bends the same way as the outline, whose unit
    // normal is given.
    return glm::dot(glm::cross(b - a, c - b), normal) > -Tolerance;
}

bool IsConvex(const Face& face, Vec3 normal) {
    const std::size_t count = face.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (!TurnsWith(normal, face[i].position, face[(i + 1) % count].position,
                       face[(i + 2) % count].position)) {
            return false;
        }
    }
    return true;
}

Face TriangleAt(const Face& face, std::size_t tip) {
    const std::size_t count = face.size();
    // Adding count before subtracting keeps the unsigned index from going below 0: tip 0 of 5
    // gives corners 4, 0 and 1.
    return {face[(tip + count - 1) % count], face[tip], face[(tip + 1) % count]};
}

bool IsEar(const Face& face, std::size_t tip, Vec3 normal) {
    const Face ear = TriangleAt(face, tip);
    const Vec3 a = ear[0].position;
    const Vec3 b = ear[1].position;
    const Vec3 c = ear[2].position;
    // An ear bends the right way and has no other corner inside or on its border. Corners are told
    // apart by position, so one that coincides with the ear's own does not count.
    return TurnsWith(normal, a, b, c) && std::ranges::none_of(face, [&](const Corner& corner) {
               const Vec3 p = corner.position;
               return p != a && p != b && p != c && TurnsWith(normal, a, b, p) &&
                      TurnsWith(normal, b, c, p) && TurnsWith(normal, c, a, p);
           });
}

/// Six times the enclosed volume; negative when the faces look inwards.
float SignedVolume(const Faces& faces) {
    // Each face adds the pyramid between it and the origin. Over a closed surface the parts
    // outside cancel, wherever the origin lies; an open surface gives no such result.
    return std::accumulate(faces.begin(), faces.end(), 0.0f, [](float sum, const Face& face) {
        return sum + glm::dot(AreaNormal(face), face.front().position);
    });
}

void Reverse(Faces& faces) {
    for (Face& face : faces)
        std::ranges::reverse(face);
}

Faces Icosahedron() {
    constexpr int Sides = 5;
    // The two rings of a unit icosahedron lie at y = +-1/sqrt(5), half a step apart.
    const float height = 1.0f / std::sqrt(5.0f);
    // Even half steps lie on the upper ring and odd ones on the lower. The remainder makes step 10
    // exactly equal to step 0, so the corners at the seam match bit for bit.
    const auto point = [height](int halfSteps) {
        const float angle = glm::pi<float>() * static_cast<float>(halfSteps % (2 * Sides)) / Sides;
        return Vec3(2 * height * std::sin(angle), halfSteps % 2 ? -height : height,
                    2 * height * std::cos(angle));
    };
    Faces faces;
    // Each of the five rounds adds one triangle at the top, two in the middle and one at the
    // bottom, 20 in all.
    for (int i = 0; i < 2 * Sides; i += 2) {
        faces.push_back(MakeFace({{0, 1, 0}, point(i), point(i + 2)}));
        faces.push_back(MakeFace({point(i), point(i + 1), point(i + 2)}));
        faces.push_back(MakeFace({point(i + 1), point(i + 3), point(i + 2)}));
        faces.push_back(MakeFace({{0, -1, 0}, point(i + 3), point(i + 1)}));
    }
    return faces;
}

Faces SubdivideOnSphere(const Faces& triangles) {
    Faces faces;
    for (const Face& face : triangles) {
        const Vec3 a = face[0].position;
        const Vec3 b = face[1].position;
        const Vec3 c = face[2].position;
        // The midpoint is pushed out to the unit sphere, so the corners must lie on it already.
        // Both faces at an edge get the same midpoint, and one triangle becomes four.
        const Vec3 ab = glm::normalize(a + b);
        const Vec3 bc = glm::normalize(b + c);
        const Vec3 ca = glm::normalize(c + a);
        Append(faces, {MakeFace({a, ab, ca}), MakeFace({ab, b, bc}), MakeFace({ca, bc, c}),
                       MakeFace({ab, bc, ca})});
    }
    return faces;
}

} // namespace

Vec3 AreaNormal(const Face& face) {
    // The sum of cross products has twice the area as its length: 2 for a unit square. For a
    // concave outline the surplus triangles cancel, and fewer than three corners give zero.
    Vec3 sum(0.0f);
    for (std::size_t i = 2; i < face.size(); ++i) {
        sum += glm::cross(face[i - 1].position - face[0].position,
                          face[i].position - face[0].position);
    }
    return sum;
}

std::array<Face, 2> Split(const Face& face, Vec3 normal, float offset) {
    // Part 0 takes what lies on or below the plane and part 1 what lies above; either may stay
    // empty. A convex face gives at most one piece on each side, as this expects.
    std::array<Face, 2> parts;
    for (std::size_t i = 0; i < face.size(); ++i) {
        const Corner& from = face[i];
        const Corner& to = face[(i + 1) % face.size()];
        const float fromHeight = glm::dot(normal, from.position) - offset;
        const float toHeight = glm::dot(normal, to.position) - offset;
        parts[fromHeight > 0].push_back(from);
        if ((fromHeight > 0) == (toHeight > 0)) continue;

        // The heights lie on different sides, so the divisor is not 0. From -1 to 3, t is 0.25.
        const float t = fromHeight / (fromHeight - toHeight);
        const Corner cut{glm::mix(from.position, to.position, t), glm::mix(from.uv, to.uv, t)};
        // Both parts get the same cut point, so they meet without a gap.
        parts[0].push_back(cut);
        parts[1].push_back(cut);
    }
    return parts;
}

Faces Fill(const Ring& outline) {
    Face rest = MakeFace(outline);
    // A ring that has shrunk to a point, as at the tip of a cone, needs no cap and has no normal.
    if (glm::length(AreaNormal(rest)) < Tolerance * Tolerance) return {};

    const Vec3 normal = glm::normalize(AreaNormal(rest));
    Faces faces;
    // Cuts off ears until the rest is convex, so an outline that is convex from the start stays
    // one face.
    for (std::size_t tip = 0; tip < rest.size() && !IsConvex(rest, normal); ++tip) {
        if (!IsEar(rest, tip, normal)) continue;
        faces.push_back(TriangleAt(rest, tip));
        rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(tip));
        // Wraps round to 0 with the loop's ++tip, to start again, since a cut changes the
        // neighbouring corners.
        tip = static_cast<std::size_t>(-1);
    }
    faces.push_back(rest);
    return faces;
}

Faces Loft(const std::vector<Ring>& rings, bool capped) {
    Faces skin;
    for (std::size_t level = 1; level < rings.size(); ++level) {
        // All rings need the same number of points, because the index of one is used in the other.
        const Ring& low = rings[level - 1];
        const Ring& high = rings[level];
        for (std::size_t i = 0; i < low.size(); ++i) {
            const std::size_t next = (i + 1) % low.size();
            // Where a ring has shrunk to a point the quad becomes a triangle; with both edges gone
            // nothing is left to add.
            const Face face = MakeFace({low[i], low[next], high[next], high[i]});
            if (face.size() >= 3) skin.push_back(face);
        }
    }
    Faces closed = skin;
    // Reversed, so that this cap and the one at the other end both wind consistently with the
    // sides.
    Append(closed, Fill(Ring(rings.front().rbegin(), rings.front().rend())));
    Append(closed, Fill(rings.back()));

    // The volume is measured on the closed solid even when the caps are not wanted, because an
    // open skin has no reliable sign.
    Faces faces = capped ? closed : skin;
    if (SignedVolume(closed) < 0) Reverse(faces);
    return faces;
}

Faces Lathe(std::span<const Vec2> profile, int sides, bool capped) {
    std::vector<Ring> rings;
    for (const Vec2& point : profile) {
        // A profile point is a radius and a height. Radius 0 puts the whole ring on one point, and
        // Loft then makes triangles there.
        Ring& ring = rings.emplace_back();
        for (int side = 0; side < sides; ++side) {
            // Half a step round, so that an even count has flats, not edges, along the axes.
            const float angle = glm::two_pi<float>() * (static_cast<float>(side) + 0.5f) /
                                static_cast<float>(sides);
            ring.emplace_back(point.x * std::sin(angle), point.y, point.x * std::cos(angle));
        }
    }
    return Loft(rings, capped);
}

Faces Blob(bool fine, float roughness, std::uint32_t seed) {
    constexpr float Lattice = 37.0f;
    Faces faces = fine ? SubdivideOnSphere(Icosahedron()) : Icosahedron();
    for (Face& face : faces) {
        for (Corner& corner : face) {
            // Hashing the place moves a corner alike in every face that shares it.
            const glm::ivec3 cell(glm::round(corner.position * Lattice));
            // Moves the corner along the line from the centre: a hash of -0.5 with roughness 0.15
            // gives a factor of 0.925.
            corner.position *= 1.0f + roughness * SignedHash(seed, cell.x, cell.y, cell.z);
        }
    }
    return faces;
}

Faces Belt(std::span<const Vec2> outline, float width, float thickness, float repeatLength) {
    const std::size_t count = outline.size();
    float length = 0;
    float twiceArea = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const Vec2 next = outline[(i + 1) % count];
        length += glm::distance(outline[i], next);
        // The sign tells which way round the outline runs; section uses it to find the inner side.
        twiceArea += outline[i].x * next.y - next.x * outline[i].y;
    }
    // A whole number of repeats makes the picture meet itself at the seam: a length of 3.3 with
    // repeats of 0.4 gets 8. Short loops get at least one.
    const float repeatsPerMetre = std::max(1.0f, std::round(length / repeatLength)) / length;

    const auto section = [&](std::size_t i) {
        const Vec2 outer = outline[i % count];
        // The average direction of the two edges at this point, so neighbouring pieces share one
        // mitred section. Neighbouring points must differ, since their difference is normalised.
        const Vec2 along = glm::normalize(glm::normalize(outline[(i + 1) % count] - outer) +
                                          glm::normalize(outer - outline[(i + count - 1) % count]));
        // The vector to the left of the path points inwards on a counterclockwise outline;
        // copysign flips it for a clockwise one.
        const Vec2 inner = outer + Vec2(-along.y, along.x) * std::copysign(thickness, twiceArea);
        const float x = width / 2;
        return Ring{{-x, outer.y, outer.x},
                    {x, outer.y, outer.x},
                    {x, inner.y, inner.x},
                    {-x, inner.y, inner.x}};
    };

    Faces faces;
    float u = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const Ring from = section(i);
        // For the last piece i + 1 equals count, which section wraps back to the first point to
        // close the loop.
        const Ring to = section(i + 1);
        const float nextU =
            u + glm::distance(outline[i], outline[(i + 1) % count]) * repeatsPerMetre;
        for (std::size_t side = 0; side < from.size(); ++side) {
            const std::size_t next = (side + 1) % from.size();
            // The narrow edges show only the rim of the picture.
            const float v = side % 2 ? 0.1f : 1.0f;
            faces.push_back({{from[side], {u, 0}},
                             {from[next], {u, v}},
                             {to[next], {nextU, v}},
                             {to[side], {nextU, 0}}});
        }
        u = nextU;
    }
    // The four sides form a closed tube round the loop, so the sign of the volume is meaningful
    // here without caps.
    if (SignedVolume(faces) < 0) Reverse(faces);
    return faces;
}

} // namespace assets
