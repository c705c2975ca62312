#pragma once

#include "engine/physics/bullet/BodyProxy.h"
#include "engine/physics/bullet/Encounters.h"

namespace engine {

/// Bullet's world with the colliders and bodies in it.
class Simulation {
public:
    Simulation();

    btDiscreteDynamicsWorld& World() { return _world; }
    ColliderSet& Colliders() { return _colliders; }
    std::vector<BodyProxy*>& Bodies() { return _bodies; }

    void Step(float seconds);
    /// Once a frame: moves the bodies' objects, lets all colliders follow theirs, and tells the
    /// listeners what has met. So a ray hits a body exactly where it is drawn.
    void Publish(float stepFraction);

private:
    /// Pairs two objects only when their layers collide and one of them is a body.
    struct PairFilter : btOverlapFilterCallback {
        bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
    };

    btDefaultCollisionConfiguration _configuration;
    btCollisionDispatcher _dispatcher{&_configuration};
    PairFilter _pairFilter;
    btDbvtBroadphase _broadphase;
    btSequentialImpulseConstraintSolver _solver;
    btDiscreteDynamicsWorld _world{&_dispatcher, &_broadphase, &_solver, &_configuration};
    ColliderSet _colliders{_world};
    std::vector<BodyProxy*> _bodies;
    Encounters _encounters;
};

} // namespace engine
