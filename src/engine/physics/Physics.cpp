/*
 * Offers the physics queries as static functions and drives the simulation from the world's
 * phases. Queries check and limit their input, then hand it to the colliders of the simulation
 * that belongs to the world's Physics service, so they need a world that has one. Run advances
 * that simulation by fixed steps and publishes the outcome once the frame's steps are over.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/Rigidbody.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/physics/WheelCollider.h"
#include "engine/physics/bullet/Simulation.h"
#include "engine/scene/World.h"
#include "engine/scene/reflection/TypeRegistry.h"

namespace engine {
namespace {
/// Farther than anything in a scene, yet short enough for exact arithmetic.
constexpr float LongestRay = 20'000.0f;
} // namespace

std::optional<RaycastHit> Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                           LayerMask layers, Triggers triggers) {
    const Ray ray{origin, Normalized(direction)};
    // The negated comparison also turns away NaN, which a plain test for zero or less would let
    // through. An infinite distance passes and is cut to LongestRay below.
    if (!IsFinite(origin) || !IsFinite(ray.direction) || IsZero(ray.direction) ||
        !(maxDistance > 0.0f)) {
        return std::nullopt;
    }
    return GetSimulation().Colliders().Raycast(ray, std::min(maxDistance, LongestRay),
                                               {layers, triggers});
}

std::array<std::optional<RaycastHit>, 2> Physics::RaycastBoth(Vec3 origin, Vec3 direction,
                                                              float maxDistance,
                                                              std::array<LayerMask, 2> layers,
                                                              Triggers triggers) {
    const Ray ray{origin, Normalized(direction)};
    if (!IsFinite(origin) || !IsFinite(ray.direction) || IsZero(ray.direction) ||
        !(maxDistance > 0.0f)) {
        // One bad input leaves both results empty, since the two share a ray.
        return {};
    }
    return GetSimulation().Colliders().RaycastBoth(
        ray, std::min(maxDistance, LongestRay), {{{layers[0], triggers}, {layers[1], triggers}}});
}

std::vector<Collider*> Physics::OverlapSphere(Vec3 center, float radius, LayerMask layers,
                                              Triggers triggers) {
    // Unlike a ray's length, a radius of zero is allowed; negative ones and NaN find nothing.
    if (!IsFinite(center) || !(radius >= 0.0f)) return {};
    return GetSimulation().Colliders().OverlapSphere(center, std::min(radius, LongestRay),
                                                     {layers, triggers});
}

void Physics::SetCollidingLayers(int layer, LayerMask others) {
    GetSimulation().Colliders().SetCollidingLayers(layer, others);
}

void Physics::SyncPoses() {
    // Brings the colliders up to the poses of their objects, for a caller that has moved some and
    // wants to query before the next step.
    GetSimulation().Colliders().FollowObjects();
}

std::vector<Collider*> Physics::FixedColliders(LayerMask layers) {
    return GetSimulation().Colliders().Fixed(layers);
}

unsigned Physics::FixedRevision(LayerMask layers) {
    return GetSimulation().Colliders().FixedRevision(layers);
}

Physics::Physics() : _simulation(std::make_unique<Simulation>()) {}

Physics::~Physics() = default;

void Physics::Run(Phase phase) {
    // The step has a fixed length whatever the frame takes, so a frame may see several steps or
    // none. Publish is therefore told how far time has got between two steps.
    if (phase == Phase::PhysicsStep) _simulation->Step(Time::FixedDelta);
    // The first phase after the frame's last step.
    if (phase == Phase::ServiceReplies) _simulation->Publish(Time::StepFraction());
}

Simulation& Physics::GetSimulation() {
    return *World::Get<Physics>()._simulation;
}

void RegisterPhysicsTypes(TypeRegistry& types) {
    // Collider and UprightCollider are left out because they are abstract and no object can have
    // one as such.
    types.Add<BoxCollider, SphereCollider, CapsuleCollider, CylinderCollider, MeshCollider,
              TerrainCollider, Rigidbody, WheelCollider>();
}

} // namespace engine
