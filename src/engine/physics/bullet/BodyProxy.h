#pragma once

#include "engine/physics/bullet/Conversions.h"
#include "engine/physics/bullet/WheelSolver.h"

namespace engine {

class HeightField;
class Simulation;

/// A rigid body as the simulation holds it. Bullet's body has its origin at the centre of mass,
/// and its shape is made of the solid colliders below the object.
class BodyProxy {
public:
    BodyProxy(Simulation& simulation, Rigidbody& owner);
    ~BodyProxy();
    BodyProxy(const BodyProxy&) = delete;
    BodyProxy& operator=(const BodyProxy&) = delete;

    btRigidBody& Body() { return _body; }
    WheelSolver& Wheels() { return _wheels; }

    /// Takes over the owner's mass, centre of mass, inertia and constraints.
    void ApplySettings();
    void AddLocalTorque(Vec3 torque) { _localTorque += torque; }

    void AddPart(ColliderProxy& part);
    void MovePart(const ColliderProxy& part);
    void RemovePart(const ColliderProxy& part);

    /// Applies gravity, torque and wheels, and leaves only the collisions to Bullet.
    void PrepareStep(float seconds);
    /// Puts the object `fraction` of the way from the pose before the last step to the one after.
    void ShowPose(float fraction);

    /// Whether `object` is a body that the coming step cannot bring into contact with the ground.
    /// That is nearly always so on wheels, and it saves the costliest collision test.
    static bool IsClearOfGround(const btCollisionObject& object);

private:
    struct Pose {
        Vec3 position{};
        Quat rotation = NoRotation;
    };

    Pose OriginPose() const;
    void MoveOriginTo(Pose pose);
    /// Takes over whatever part of the object's pose something else has set.
    void FollowObject();
    btTransform PoseOfPart(const ColliderProxy& part) const;
    Bounds ShapeBounds() const;
    void Rejoin();
    void RiseAbove(const HeightField& ground);
    bool HoversOver(const HeightField& ground) const;

    Simulation& _simulation;
    Rigidbody& _owner;
    btCompoundShape _shape;
    btRigidBody _body;
    WheelSolver _wheels{_owner, _body};
    /// In step with the shape's children.
    std::vector<ColliderProxy*> _parts;

    Vec3 _centerOfMass{};
    Vec3 _localTorque{};
    Pose _beforeStep;
    Pose _shown;
};

} // namespace engine
