#pragma once

#include "engine/scene/Component.h"

#include <optional>

namespace engine {

class BodyProxy;

/// Flags for the world axes that a body may not move along or turn about.
enum class Freeze : unsigned {
    None = 0,
    PositionX = 2,
    PositionY = 4,
    PositionZ = 8,
    RotationX = 16,
    RotationY = 32,
    RotationZ = 64,
};

constexpr Freeze operator|(Freeze a, Freeze b) {
    return static_cast<Freeze>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

/// Lets physics move its object, with the solid colliders and the wheels on and below it. The
/// object's pose is blended between physics steps; setting it puts the body there at its speed.
class Rigidbody : public Component {
public:
    static void Describe(TypeBuilder<Rigidbody>& type);

    Rigidbody();
    ~Rigidbody() override;

    /// A kinematic body is moved only through its object. It is immovable to other bodies, takes no
    /// forces and reports no velocity.
    bool IsKinematic() const { return _isKinematic; }
    void SetKinematic(bool isKinematic);

    float Mass() const { return _mass; }
    void SetMass(float kilograms);
    /// Of its colliders; 0 slides along anything. Wheels have their own grip.
    float Friction() const { return _friction; }
    /// From the object's origin, along its own axes.
    Vec3 CenterOfMass() const { return _centerOfMass; }
    void SetCenterOfMass(Vec3 offset);
    /// The moments of inertia about its own axes. Until set, they are those of a box around its
    /// colliders.
    std::optional<Vec3> InertiaTensor() const { return _inertiaTensor; }
    void SetInertiaTensor(Vec3 moments);
    Freeze Constraints() const { return _constraints; }
    /// Also stops the motion that is no longer allowed.
    void SetConstraints(Freeze constraints);

    /// Of the centre of mass.
    Vec3 Velocity() const;
    void SetVelocity(Vec3 velocity);
    /// About the world's axes, in radians a second.
    Vec3 AngularVelocity() const;

    /// Changes the velocities at once.
    void AddImpulse(Vec3 impulse, Vec3 point);
    /// A torque about its own axes that acts during the next physics step only.
    void AddLocalTorque(Vec3 torque);

private:
    friend class ColliderProxy;
    friend class WheelCollider;

    void OnSettingsRead(const Json& settings) override;
    void OnActivated() override { UpdateProxy(); }
    void OnDeactivated() override;
    void UpdateProxy();
    void ApplySettings();

    float _mass = 1.0f;
    float _friction = 0.5f;
    Vec3 _centerOfMass{};
    std::optional<Vec3> _inertiaTensor;
    bool _isKinematic = false;

    Freeze _constraints = Freeze::None;
    /// There while physics moves the body.
    std::unique_ptr<BodyProxy> _proxy;
};

} // namespace engine
