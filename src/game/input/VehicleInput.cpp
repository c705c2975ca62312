#include "game/input/VehicleInput.h"

#include "engine/device/Input.h"

namespace Zelkova {

using namespace engine;

VehicleInput& VehicleInput::Instance() {
    if (!_instance) _instance = &SceneObject::Create("VehicleInput").Add<VehicleInput>();
    return *_instance;
}

void VehicleInput::OnFrame() {
    _throttle = Input::AxisValue("Vertical");
    _steering = Input::AxisValue("Horizontal");
}

} // namespace Zelkova
