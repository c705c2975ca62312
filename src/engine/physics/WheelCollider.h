#pragma once

#include "engine/scene/Component.h"

#include <optional>

namespace engine {

/// A wheel of the `Rigidbody` above it: a ray with a spring and a damper along the body's up axis.
/// Its object stands where the wheel's middle is while the vehicle rests. It rolls on terrain and
/// on solid colliders without a body. It is no `Collider`: nothing hits it and no query finds it.
class WheelCollider : public Component {
public:
    static void Describe(TypeBuilder<WheelCollider>& type);

    float Radius() const { return _radius; }

    // These three stay as they are set.

    /// Newton metres; positive drives forward.
    float MotorTorque() const { return _motorTorque; }
    void SetMotorTorque(float torque) { _motorTorque = torque; }
    float BrakeTorque() const { return _brakeTorque; }
    void SetBrakeTorque(float torque) { _brakeTorque = std::max(torque, 0.0f); }
    /// Degrees; positive steers right.
    float SteerAngle() const { return _steerAngle; }
    void SetSteerAngle(float degrees) { _steerAngle = degrees; }

    bool IsGrounded() const { return _isGrounded; }
    /// Revolutions a minute; negative when it rolls backward.
    float Rpm() const;
    /// Where a visible wheel belongs: sprung, steered and rolled.
    Vec3 WorldPosition() const;
    Quat WorldRotation() const;

private:
    friend class WheelSolver;

    void OnSettingsRead(const Json& settings) override;
    void OnActivated() override;
    void OnDeactivated() override { _isGrounded = false; }
    /// Records what one physics step did to it; no `speed` in the air.
    void Roll(std::optional<float> speed, float rise, float seconds);

    float _radius = 0.4f;
    /// How far the spring gives under the wheel's share of the body's weight, which is also how
    /// far the wheel can drop. The stiffness follows from it.
    float _sag = 0.1f;
    /// How far the wheel can rise from rest.
    float _travel = 0.25f;
    /// 1 comes to rest without bouncing.
    float _dampingRatio = 0.7f;
    /// The most force along and across the wheel, as shares of its load.
    float _forwardGrip = 1.0f;
    float _sideGrip = 0.6f;
    /// Newtons against each metre a second. The top speed is torque / radius / this.
    float _rollingDrag = 172.0f;

    float _motorTorque = 0.0f;
    float _brakeTorque = 0.0f;
    float _steerAngle = 0.0f;
    bool _isGrounded = false;
    float _speed = 0.0f;
    float _rise = 0.0f;
    float _rollAngle = 0.0f;
};

} // namespace engine
