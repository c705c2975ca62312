/*
 * Finds where one ray enters one placed shape, and the surface normal there. CastRay carries the
 * ray into the shape's own space, CastLocally chooses a routine by shape type, and the normal is
 * turned back afterwards. Boxes, spheres, capsules and cylinders are solved by formula, meshes and
 * height fields through Bullet's triangle search, and compounds by calling CastRay again for their
 * children. The formulas ignore the ray's reach, so CastRay applies that limit at the end.
 */
#include "engine/physics/bullet/ShapeRays.h"

#include "engine/physics/bullet/Conversions.h"

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btCylinderShape.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

namespace engine {
namespace {

using Hit = std::optional<SurfaceHit>;

/// The stretch of a ray that lies inside a box around the origin.
struct Passage {
    // Starts out as the whole line, which each axis can only shorten.
    float entry = -Infinity;
    float exit = Infinity;
    Vec3 entryNormal{};

    bool IsEmpty() const { return entry > exit; }
};

// Cuts the ray with the pair of faces on each axis and keeps the stretch common to all three. For
// half size 1, origin -5 and direction +1, facing is -1, the entry is (-1 + 5) / 1 = 4 and the
// exit is (1 + 5) / 1 = 6.
Passage PassBox(Vec3 halfSize, const Ray& ray) {
    Passage passage;
    for (int axis = 0; axis < 3; ++axis) {
        const float step = ray.direction[axis];
        // A ray parallel to these faces never crosses them, and dividing by its step would fail.
        // It either lies between them all along or misses the box, which the reversed infinities
        // report as empty.
        if (step == 0.0f) {
            if (std::abs(ray.origin[axis]) > halfSize[axis]) return {Infinity, -Infinity};
            continue;
        }
        const float facing = -Sign(step);
        const float entry = (facing * halfSize[axis] - ray.origin[axis]) / step;
        passage.exit = std::min(passage.exit, (-facing * halfSize[axis] - ray.origin[axis]) / step);
        // The ray is inside only after it has passed the last of its entry faces, so the latest
        // entry supplies the normal. On a tie the earlier axis keeps it.
        if (entry <= passage.entry) continue;
        passage.entry = entry;
        passage.entryNormal = {};
        passage.entryNormal[axis] = facing;
    }
    return passage;
}

Hit CastAtBox(const btBoxShape& box, const Ray& ray) {
    const Passage passage = PassBox(FromBullet(box.getHalfExtentsWithMargin()), ray);
    // A negative entry means that the ray starts inside or that the box lies behind it.
    if (passage.IsEmpty() || passage.entry < 0.0f) return std::nullopt;
    return SurfaceHit{passage.entry, passage.entryNormal};
}

/// Where `origin + t * direction` first comes within `radius` of zero. Working from the point of
/// closest approach keeps a small target precise at long range.
Hit CastAtRadius(Vec3 origin, Vec3 direction, float radius) {
    const float speedSquared = SqrLength(direction);
    // A flattened vertical ray has no direction left and can never reach the side of an upright
    // shape.
    if (speedSquared < 1e-12f) return std::nullopt;
    // The direction need not have unit length, since flattened rays are shorter, and the result
    // stays in the full ray's measure. With origin -5, direction 0.5 and radius 1, closest is 2.5
    // / 0.25 = 10 and the distance is 10 - sqrt(1 / 0.25) = 8, where the ray is at -1.
    const float closest = -Dot(origin, direction) / speedSquared;
    const float depthSquared = Square(radius) - SqrLength(origin + direction * closest);
    if (depthSquared < 0.0f) return std::nullopt;
    const float distance = closest - std::sqrt(depthSquared / speedSquared);
    // The first crossing lies behind the start, so the ray begins inside or has already passed.
    if (distance < 0.0f) return std::nullopt;
    return SurfaceHit{distance, Normalized(origin + direction * distance)};
}

Hit Nearer(const Hit& a, const Hit& b) {
    return a && (!b || a->distance <= b->distance) ? a : b;
}

Hit CastAtCapsule(const btCapsuleShape& capsule, const Ray& ray) {
    const float radius = capsule.getRadius();
    const float half = capsule.getHalfHeight();
    // A start inside has to be ruled out for the capsule as a whole, because its parts overlap.
    // With radius 0.5 and half height 1, a ray going up from the centre would otherwise hit the
    // top sphere after 0.5, still within the capsule.
    if (Distance(ray.origin, Axis::Up * std::clamp(ray.origin.y, -half, half)) < radius) {
        return std::nullopt;
    }
    const Hit side = CastAtRadius(Flat(ray.origin), Flat(ray.direction), radius);
    // The flattened cast treats the side as endless, so its hit counts only between the centres of
    // the two end spheres.
    if (side && std::abs(ray.At(side->distance).y) <= half) return side;
    return Nearer(CastAtRadius(ray.origin - Axis::Up * half, ray.direction, radius),
                  CastAtRadius(ray.origin + Axis::Up * half, ray.direction, radius));
}

Hit CastAtCylinder(const btCylinderShape& cylinder, const Ray& ray) {
    const Vec3 half = FromBullet(cylinder.getHalfExtentsWithMargin());
    const Hit side = CastAtRadius(Flat(ray.origin), Flat(ray.direction), half.x);
    if (side && std::abs(ray.At(side->distance).y) <= half.y) return side;

    // Its ends lie in the top and the bottom of the box around it.
    const Passage box = PassBox(half, ray);
    const bool entersAnEnd = !box.IsEmpty() && box.entry >= 0.0f && box.entryNormal.y != 0.0f;
    // The corners of the box stick out beyond the round end, so the point of entry must also lie
    // within the radius. A ray that enters the box through one of its sides can meet the cylinder
    // only on its side, which was tried above.
    if (!entersAnEnd || Length(Flat(ray.At(box.entry))) > half.x) return std::nullopt;
    return SurfaceHit{box.entry, box.entryNormal};
}

/// Keeps the nearest triangle whose front the ray meets between two distances.
class NearestTriangle : public btTriangleRaycastCallback {
public:
    NearestTriangle(const Ray& ray, float from, float to)
        : btTriangleRaycastCallback(ToBullet(ray.At(from)), ToBullet(ray.At(to)),
                                    kF_FilterBackfaces),
          _from(from), _to(to) {}

    btScalar reportHit(const btVector3& normal, btScalar fraction, int, int) override {
        // The fraction runs over the stretch handed to Bullet, not over the whole ray. Between 10
        // and 30, a fraction of 0.25 is a distance of 15.
        hit = {Lerp(_from, _to, fraction), FromBullet(normal)};
        // Bullet takes the returned fraction as its new limit, so later triangles are reported
        // only when they are nearer and the last report is the nearest.
        return fraction;
    }

    Hit hit;

private:
    float _from;
    float _to;
};

Hit CastAtMesh(const btBvhTriangleMeshShape& mesh, const Ray& ray, float maxDistance) {
    NearestTriangle nearest(ray, 0.0f, maxDistance);
    // The search changes nothing; it merely lacks its `const`.
    const_cast<btBvhTriangleMeshShape&>(mesh).performRaycast(&nearest, nearest.m_from,
                                                             nearest.m_to);
    return nearest.hit;
}

Hit CastAtHeightField(const btHeightfieldTerrainShape& field, const Ray& ray, float maxDistance) {
    // Bullet walks the cells under the whole ray, also far beyond the field.
    btVector3 min, max;
    field.getAabb(btTransform::getIdentity(), min, max);
    // PassBox expects a box centred on the origin, so the upper corner alone serves as its half
    // size. This relies on height limits that lie evenly around zero, as GroundShape sets them.
    const Passage passage = PassBox(FromBullet(max) + Axis::Up, ray);
    const float from = std::max(passage.entry, 0.0f);
    const float to = std::min(passage.exit, maxDistance);
    // The ray misses the field's box, has it behind, or ends before it.
    if (from >= to) return std::nullopt;

    // Bullet's winding says nothing of a height field's front, but it turns each normal to the ray.
    NearestTriangle nearest(ray, from, to);
    nearest.m_flags = NearestTriangle::kF_None;
    field.performRaycast(&nearest, nearest.m_from, nearest.m_to);
    // As the normal faces the ray, one that points up means the ray came from above. A ray that
    // meets the ground from below counts as a miss.
    return nearest.hit && nearest.hit->normal.y > 0.0f ? nearest.hit : std::nullopt;
}

Hit CastAtCompound(const btCompoundShape& compound, const Ray& ray, float maxDistance) {
    struct Search : btDbvt::ICollide {
        Search(const btCompoundShape& shape, const Ray& along, float length)
            : compound(shape), ray(along), maxDistance(length) {}

        using ICollide::Process;
        void Process(const btDbvtNode* leaf) override {
            // The leaf holds the child's index. CastRay applies the child's own transform, so the
            // hit comes back in the compound's space and can be compared with the others.
            hit =
                Nearer(hit, CastRay(*compound.getChildShape(leaf->dataAsInt),
                                    compound.getChildTransform(leaf->dataAsInt), ray, maxDistance));
        }

        const btCompoundShape& compound;
        const Ray& ray;
        float maxDistance;
        Hit hit;
    } search(compound, ray, maxDistance);
    // The compound must have been built with its dynamic tree, which is read here without a check.
    btDbvt::rayTest(compound.getDynamicAabbTree()->m_root, ToBullet(ray.origin),
                    ToBullet(ray.At(maxDistance)), search);
    return search.hit;
}

Hit CastLocally(const btCollisionShape& shape, const Ray& ray, float maxDistance) {
    switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: return CastAtBox(static_cast<const btBoxShape&>(shape), ray);
    case SPHERE_SHAPE_PROXYTYPE:
        return CastAtRadius(ray.origin, ray.direction,
                            static_cast<const btSphereShape&>(shape).getRadius());
    case CAPSULE_SHAPE_PROXYTYPE:
        return CastAtCapsule(static_cast<const btCapsuleShape&>(shape), ray);
    case CYLINDER_SHAPE_PROXYTYPE:
        return CastAtCylinder(static_cast<const btCylinderShape&>(shape), ray);
    case TRIANGLE_MESH_SHAPE_PROXYTYPE:
        return CastAtMesh(static_cast<const btBvhTriangleMeshShape&>(shape), ray, maxDistance);
    case TERRAIN_SHAPE_PROXYTYPE:
        return CastAtHeightField(static_cast<const btHeightfieldTerrainShape&>(shape), ray,
                                 maxDistance);
    case COMPOUND_SHAPE_PROXYTYPE:
        return CastAtCompound(static_cast<const btCompoundShape&>(shape), ray, maxDistance);
    // A shape of any other type is never hit.
    default: return std::nullopt;
    }
}

} // namespace

std::optional<SurfaceHit> CastRay(const btCollisionShape& shape, const btTransform& pose,
                                  const Ray& ray, float maxDistance) {
    // The pose may rotate and move but not scale, so that distances mean the same in both spaces.
    // A vector multiplied by the basis from the left is turned by its transpose, which is the
    // inverse of a rotation.
    const Ray local{FromBullet(pose.invXform(ToBullet(ray.origin))),
                    FromBullet(ToBullet(ray.direction) * pose.getBasis())};
    const Hit hit = CastLocally(shape, local, maxDistance);
    if (!hit || hit->distance > maxDistance) return std::nullopt;
    return SurfaceHit{hit->distance, FromBullet(pose.getBasis() * ToBullet(hit->normal))};
}

} // namespace engine
