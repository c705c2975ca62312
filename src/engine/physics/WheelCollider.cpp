/*
 * Keeps a wheel's settings and controls and the motion that the last physics step gave it. `Roll`
 * records that motion; `Rpm`, `WorldPosition` and `WorldRotation` work out from it what to show.
 */
#include "engine/physics/WheelCollider.h"

#include "engine/physics/Rigidbody.h"
#include "engine/physics/bullet/BodyProxy.h"
#include "engine/scene/reflection/TypeBuilder.h"

namespace engine {

void WheelCollider::Describe(TypeBuilder<WheelCollider>& type) {
    type.Setting("radius", &WheelCollider::_radius)
        .Setting("sag", &WheelCollider::_sag)
        .Setting("travel", &WheelCollider::_travel)
        .Setting("dampingRatio", &WheelCollider::_dampingRatio)
        .Setting("forwardGrip", &WheelCollider::_forwardGrip)
        .Setting("sideGrip", &WheelCollider::_sideGrip)
        .Setting("rollingDrag", &WheelCollider::_rollingDrag);
}

float WheelCollider::Rpm() const {
    // At 10 m/s a radius of 0.4 gives 10 / 2.513 * 60, about 239.
    return _speed / (2.0f * Pi * _radius) * 60.0f;
}

Vec3 WheelCollider::WorldPosition() const {
    return Object().Position() + Object().Up() * _rise;
}

Quat WheelCollider::WorldRotation() const {
    return Object().Rotation() * FromEuler(_rollAngle, _steerAngle, 0.0f);
}

void WheelCollider::OnSettingsRead(const Json& settings) {
    if (_radius <= 0.0f || _sag <= 0.0f) settings.Fail("radius and sag must be above 0");
    if (std::min({_travel, _dampingRatio, _forwardGrip, _sideGrip, _rollingDrag}) < 0.0f) {
        settings.Fail("no setting of a wheel may be negative");
    }
}

void WheelCollider::OnActivated() {
    const Rigidbody* const body = FindAbove<Rigidbody>();
    // Without a proxy there is nothing to tell: one built later comes with a new wheel solver.
    if (body && body->_proxy) body->_proxy->Wheels().Invalidate();
}

void WheelCollider::Roll(std::optional<float> speed, float rise, float seconds) {
    _isGrounded = speed.has_value();
    // In the air a wheel keeps spinning at its last speed, unless the brake is on, which stops it
    // at once.
    _speed = speed.value_or(_brakeTorque > 0.0f ? 0.0f : _speed);
    _rise = rise;
    // 10 m/s on a radius of 0.4 for 0.02 s turns it by 0.5 radians, about 28.6 degrees.
    _rollAngle = Repeat(_rollAngle + _speed / _radius * seconds * RadToDeg, 360.0f);
}

} // namespace engine
