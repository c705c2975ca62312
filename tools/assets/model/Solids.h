#pragma once

#include "assets/driver/Vocabulary.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace assets {

/// A corner of a face.
struct Corner {
    Vec3 position{};
    Vec2 uv{};
};

/// A convex, roughly flat polygon. cross(b - a, c - a) points out of the solid.
using Face = std::vector<Corner>;
using Faces = std::vector<Face>;
using Ring = std::vector<Vec3>;

/// The face's normal, as long as twice its area.
Vec3 AreaNormal(const Face& face);

/// Cuts a face in two at the plane dot(normal, p) = offset: the part below, then the part above.
/// A part with fewer than three corners does not exist.
std::array<Face, 2> Split(const Face& face, Vec3 normal, float offset);

/// A flat polygon, concave or not, as convex faces of the same winding.
Faces Fill(const Ring& outline);

/// The skin over rings of equal point count, with both ends closed unless `capped` is false.
/// It faces outwards whichever way the rings run.
Faces Loft(const std::vector<Ring>& rings, bool capped = true);

/// A surface of revolution about y through (radius, height) points.
Faces Lathe(std::span<const Vec2> profile, int sides, bool capped = true);

/// A lumpy unit ball of 20 triangles, or 80 when `fine`. `roughness` is a share of the radius.
Faces Blob(bool fine, float roughness, std::uint32_t seed);

/// A closed belt along a side outline of (z, y) points; u counts whole repeats along the belt.
Faces Belt(std::span<const Vec2> outline, float width, float thickness, float repeatLength);

} // namespace assets
