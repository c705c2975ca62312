#include "game/input/DesktopInput.h"

#include "engine/device/Input.h"
#include "game/battle/Common.h"
#include "game/shell/Messages.h"

namespace Zelkova {

using namespace engine;

namespace {

constexpr float MaxPitch = 70.0f;

} // namespace

void DesktopInput::OnFirstFrame() {
    StartRoutine(TakeCamera());
}

void DesktopInput::OnActivated() {
    // What the mouse did while the controller was in use must not jerk the view.
    _previousMousePos = Input::MousePosition();
}

void DesktopInput::OnLateFrame() {
    if (_mainCameraTransform) Look();

    const ButtonState button = Input::State(Key::MouseRight);
    if (button.wentDown) SetBinocularsActive(true);
    if (!button.isHeld && _areBinocularsActive) SetBinocularsActive(false);
}

Routine DesktopInput::TakeCamera() {
    co_await NextFrame();
    // It stays hidden when the window loses and regains the focus.
    Input::SetCursorVisible(false);
    _previousMousePos = Input::MousePosition();
    _mainCameraTransform = MainCameraObject();
    if (!_mainCameraTransform) co_return;

    _lookEulers = _mainCameraTransform->LocalEuler();
    // An upward tilt reads just under 360, which the limit would turn into a look at the floor.
    _lookEulers.x = DeltaAngle(0.0f, _lookEulers.x);
}

void DesktopInput::Look() {
    const Vec2 position = Input::MousePosition();
    const Vec2 turn = (position - std::exchange(_previousMousePos, position)) * MouseSensitivity;
    _lookEulers.y += turn.x;
    _lookEulers.x = std::clamp(_lookEulers.x - turn.y, -MaxPitch, MaxPitch);
    _mainCameraTransform->SetLocalEuler(_lookEulers);
}

void DesktopInput::SetBinocularsActive(bool areActive) {
    _areBinocularsActive = areActive;
    Messages::Raise(BinocularsActiveMessage{.IsActive = areActive});
}

void ControlInput::OnFrame() {
    _horizontal = Input::AxisValue("Horizontal");
    _vertical = Input::AxisValue("Vertical");
}

} // namespace Zelkova
