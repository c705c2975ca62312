/*
 * Holds a body's settings and passes them, with velocities and impulses, to a `BodyProxy` that
 * exists only while the component is active, enabled and not kinematic. Setters store the value
 * before they call `ApplySettings`, so what is set without a proxy is taken over once one is
 * built. Until then velocities read as zero and pushes are dropped.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/physics/bullet/Simulation.h"
#include "engine/scene/reflection/TypeBuilder.h"

namespace engine {

void Rigidbody::Describe(TypeBuilder<Rigidbody>& type) {
    type.Starts(StartOrder::Ground)
        .Setting("mass", &Rigidbody::_mass)
        .Setting("friction", &Rigidbody::_friction)
        .Setting("centerOfMass", &Rigidbody::_centerOfMass)
        .Setting("inertiaTensor", &Rigidbody::_inertiaTensor)
        .Setting("isKinematic", &Rigidbody::_isKinematic);
}

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() = default;

void Rigidbody::SetKinematic(bool isKinematic) {
    if (std::exchange(_isKinematic, isKinematic) != isKinematic) UpdateProxy();
}

void Rigidbody::SetMass(float kilograms) {
    _mass = kilograms;
    ApplySettings();
}

void Rigidbody::SetCenterOfMass(Vec3 offset) {
    _centerOfMass = offset;
    ApplySettings();
}

void Rigidbody::SetInertiaTensor(Vec3 moments) {
    _inertiaTensor = moments;
    ApplySettings();
}

void Rigidbody::SetConstraints(Freeze constraints) {
    if (std::exchange(_constraints, constraints) != constraints) ApplySettings();
}

Vec3 Rigidbody::Velocity() const {
    return _proxy ? FromBullet(_proxy->Body().getLinearVelocity()) : Vec3();
}

void Rigidbody::SetVelocity(Vec3 velocity) {
    if (!_proxy) return;
    // The linear factor is 0 on frozen axes, so speed along them is dropped.
    _proxy->Body().setLinearVelocity(ToBullet(velocity) * _proxy->Body().getLinearFactor());
}

Vec3 Rigidbody::AngularVelocity() const {
    return _proxy ? FromBullet(_proxy->Body().getAngularVelocity()) : Vec3();
}

void Rigidbody::AddImpulse(Vec3 impulse, Vec3 point) {
    if (!_proxy) return;
    Push(_proxy->Body(), ToBullet(impulse),
         ToBullet(point - Object().Position() - Object().DirectionToWorld(_centerOfMass)));
}

void Rigidbody::AddLocalTorque(Vec3 torque) {
    if (_proxy) _proxy->AddLocalTorque(torque);
}

void Rigidbody::OnSettingsRead(const Json& settings) {
    if (_mass <= 0.0f) settings.Fail("mass must be above 0");
    // An unset tensor passes as ones; a set one needs each moment above 0.
    const Vec3 moments = _inertiaTensor.value_or(Vec3(1.0f));
    if (std::min({moments.x, moments.y, moments.z}) <= 0.0f) {
        settings.Fail("inertiaTensor must be above 0");
    }
}

void Rigidbody::OnDeactivated() {
    _proxy.reset();
}

void Rigidbody::UpdateProxy() {
    // The old proxy must withdraw its parts and leave the world before a new one joins. The new
    // one starts without velocity.
    _proxy.reset();
    if (!_isKinematic && IsActiveAndEnabled()) {
        _proxy = std::make_unique<BodyProxy>(Physics::GetSimulation(), *this);
    }
    // Colliders look for their body's proxy when they are rebuilt, so those that stood alone while
    // the body was kinematic join it only through this.
    for (Collider* const collider : FindAllBelow<Collider>())
        collider->Invalidate();
}

void Rigidbody::ApplySettings() {
    if (_proxy) _proxy->ApplySettings();
}

} // namespace engine
