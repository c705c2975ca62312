#pragma once

#include "engine/physics/WheelCollider.h"

#include <btBulletDynamicsCommon.h>

namespace engine {

class ColliderProxy;
class ColliderSet;
class Rigidbody;

/// Applies an impulse at `arm` from the centre of mass. Bullet's own way would drop the turning
/// effect of whatever part of the impulse a frozen axis takes up.
inline void Push(btRigidBody& body, const btVector3& impulse, const btVector3& arm) {
    body.applyCentralImpulse(impulse);
    body.applyTorqueImpulse(arm.cross(impulse));
}

/// Works out what the wheels of one body do to it in a physics step.
class WheelSolver {
public:
    WheelSolver(const Rigidbody& owner, btRigidBody& body) : _owner(owner), _body(body) {}

    /// Has the wheels looked up again before the next step.
    void Invalidate() { _isStale = true; }

    /// Finds the ground under each wheel and the load on it, from the motion before the step.
    void FindContacts(ColliderSet& colliders, float seconds);
    /// Call after all other forces of the step, so that grip can hold the body against them.
    void ApplyForces(float seconds);

private:
    struct Mount {
        Ref<WheelCollider> wheel;
        /// From the object's origin, along the body's axes.
        btVector3 offset;
    };

    /// One direction in which a wheel resists sliding, with an impulse of at most `limit`.
    struct Grip {
        btVector3 direction;
        /// The turning effect of a unit impulse, and the spin that it gives.
        btVector3 lever;
        btVector3 spin;
        float effectiveMass;
        float limit;
        float applied = 0.0f;
    };

    struct Contact {
        WheelCollider* wheel;
        btVector3 arm;
        btVector3 normal;
        btVector3 forward;
        float rise;
        float load;
        float drive;
    };

    void FindWheels();
    void GatherSurfaces(ColliderSet& colliders);
    std::optional<Contact> Probe(const Mount& mount, const ColliderSet& colliders) const;
    void AddGrip(const btVector3& direction, const btVector3& arm, float limit);
    void SolveGrips();

    const Rigidbody& _owner;
    btRigidBody& _body;
    bool _isStale = true;
    std::vector<Mount> _mounts;

    // Kept between steps only for their memory.
    std::vector<ColliderProxy*> _surfaces;
    std::vector<Contact> _contacts;
    std::vector<Grip> _grips;
};

} // namespace engine
