#pragma once

#include "engine/scene/SceneObject.h"

namespace engine {
class WheelCollider;
}

namespace Zelkova {

/// A pair of wheels, and the objects that show them.
struct WheelAxle {
    static void Describe(engine::TypeBuilder<WheelAxle>& type);

    /// Only a steering axle follows it.
    void SetSteerAngle(float degrees) const;
    void SetBrakeTorque(float torque) const;
    void SetMotorTorque(float left, float right) const;

    engine::Ref<engine::WheelCollider> leftWheel;
    engine::Ref<engine::WheelCollider> rightWheel;
    bool isMotor = false;
    bool isSteering = false;
    engine::Ref<engine::SceneObject> visualLeftWheel;
    engine::Ref<engine::SceneObject> visualRightWheel;
};

} // namespace Zelkova
