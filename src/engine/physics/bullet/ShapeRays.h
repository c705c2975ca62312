#pragma once

#include "engine/core/Geometry.h"

class btCollisionShape;
class btTransform;

namespace engine {

/// Where a ray enters a shape.
struct SurfaceHit {
    float distance = 0.0f;
    Vec3 normal{};
};

/// Casts a ray at one placed shape; a ray that starts inside misses. Boxes, spheres and capsules
/// are solved exactly: Bullet's iterative cast gives normals that are several degrees off, and the
/// angle of a hit decides what it does.
std::optional<SurfaceHit> CastRay(const btCollisionShape& shape, const btTransform& pose,
                                  const Ray& ray, float maxDistance);

} // namespace engine
