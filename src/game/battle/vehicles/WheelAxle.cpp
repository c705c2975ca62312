/*
 * Passes steering, brake and motor values on to the two wheels of an axle. A wheel that is not set
 * is skipped, so an axle may have just one.
 */
#include "game/battle/vehicles/WheelAxle.h"

#include "engine/physics/WheelCollider.h"
#include "engine/scene/reflection/TypeBuilder.h"

namespace Zelkova {

void WheelAxle::Describe(engine::TypeBuilder<WheelAxle>& type) {
    type.Setting("leftWheel", &WheelAxle::leftWheel)
        .Setting("rightWheel", &WheelAxle::rightWheel)
        .Setting("isMotor", &WheelAxle::isMotor)
        .Setting("isSteering", &WheelAxle::isSteering)
        .Setting("visualLeftWheel", &WheelAxle::visualLeftWheel)
        .Setting("visualRightWheel", &WheelAxle::visualRightWheel);
}

void WheelAxle::SetSteerAngle(float degrees) const {
    if (!isSteering) return;
    if (leftWheel) leftWheel->SetSteerAngle(degrees);
    if (rightWheel) rightWheel->SetSteerAngle(degrees);
}

void WheelAxle::SetBrakeTorque(float torque) const {
    if (leftWheel) leftWheel->SetBrakeTorque(torque);
    if (rightWheel) rightWheel->SetBrakeTorque(torque);
}

// Left and right are separate so that the two sides can turn against each other. isMotor is not
// checked here, so the caller must pick the axles to drive.
void WheelAxle::SetMotorTorque(float left, float right) const {
    if (leftWheel) leftWheel->SetMotorTorque(left);
    if (rightWheel) rightWheel->SetMotorTorque(right);
}

} // namespace Zelkova
