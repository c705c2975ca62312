/*
 * Drives Bullet's world in two phases that share the colliders, the bodies and the queued
 * encounters. Step prepares the bodies, advances the world and notes new contacts; Publish poses
 * the objects, lets the colliders follow, finds overlaps and then calls the listeners. Listeners
 * thus run only once the loops over bodies and colliders are done.
 */
#include "engine/physics/bullet/Simulation.h"

namespace engine {
namespace {

const btCollisionObject& ObjectOf(const btBroadphaseProxy* proxy) {
    return *static_cast<const btCollisionObject*>(proxy->m_clientObject);
}

bool IsOutOfReach(const btCollisionObject& body, const btCollisionObject& other) {
    return other.getCollisionShape()->getShapeType() == TERRAIN_SHAPE_PROXYTYPE &&
           BodyProxy::IsClearOfGround(body);
}

void CollidePair(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                 const btDispatcherInfo& info) {
    const btCollisionObject& a = ObjectOf(pair.m_pProxy0);
    const btCollisionObject& b = ObjectOf(pair.m_pProxy1);
    if (!IsOutOfReach(a, b) && !IsOutOfReach(b, a)) {
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    } else if (pair.m_algorithm) {
        // It holds the pair's last contact points, which would go on pushing.
        pair.m_algorithm->~btCollisionAlgorithm();
        // The memory goes back to the dispatcher's pool, and the null pointer makes Bullet create
        // a fresh algorithm when the pair is in reach again.
        dispatcher.freeCollisionAlgorithm(std::exchange(pair.m_algorithm, nullptr));
    }
}

} // namespace

bool Simulation::PairFilter::needBroadphaseCollision(btBroadphaseProxy* a,
                                                     btBroadphaseProxy* b) const {
    // One direction is enough because ColliderSet keeps its layer masks symmetric.
    return (a->m_collisionFilterGroup & b->m_collisionFilterMask) != 0 &&
           !(ObjectOf(a).isStaticObject() && ObjectOf(b).isStaticObject());
}

Simulation::Simulation() {
    // The bodies apply it themselves, ahead of their wheels.
    _world.setGravity({0.0f, 0.0f, 0.0f});
    // Bullet then refreshes boxes only for active objects, not for everything in each step.
    _world.setForceUpdateAllAabbs(false);
    _world.getPairCache()->setOverlapFilterCallback(&_pairFilter);
    _dispatcher.setNearCallback(CollidePair);
}

void Simulation::Step(float seconds) {
    _colliders.RebuildStale();
    for (BodyProxy* const body : _bodies)
        body->PrepareStep(seconds);
    constexpr int NoSubSteps = 0;
    // With zero substeps Bullet advances by exactly the given time in one go, without splitting or
    // interpolating it.
    if (!_bodies.empty()) _world.stepSimulation(seconds, NoSubSteps);
    _encounters.FindContacts(_dispatcher);
}

void Simulation::Publish(float stepFraction) {
    for (BodyProxy* const body : _bodies)
        body->ShowPose(stepFraction);
    // The colliders follow only after the bodies have placed their objects, and the overlaps are
    // sought only after that; another order would compare outdated positions.
    _colliders.FollowObjects();
    _encounters.FindOverlaps(_colliders);
    _encounters.Announce();
}

} // namespace engine
