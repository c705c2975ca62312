/*
 * A routine measures the knob once, while it is at rest, and then tracks the pointer frame by
 * frame. A press on the knob starts a drag, whose travel moves the knob and sets the static input.
 * Letting go returns both to rest.
 */
#include "game/input/TouchJoystick.h"

#include "engine/device/Input.h"
#include "engine/ui/Canvas.h"

namespace Zelkova {

using namespace engine;

namespace {

/// How far the knob can leave its rest, in canvas units.
constexpr float Range = 60.0f;

Vec2 ToScreen(Canvas& canvas, Vec3 point) {
    const Camera* const camera = Camera::Main();
    return canvas.IsWorldSpace() && camera ? camera->WorldToScreen(point) : point;
}

} // namespace

void TouchJoystick::OnFirstFrame() {
    StartRoutine(Run());
}

Routine TouchJoystick::Run() {
    co_await NextFrame();
    Measure();
    for (;;) {
        FollowPointer();
        co_await NextFrame();
    }
}

void TouchJoystick::Measure() {
    Canvas& canvas = *Ref(FindAbove<Canvas>());
    const Rectangle::Corners corners = Rectangle::Of(Object()).WorldCorners();
    // A canvas 800 units wide on a screen of 1600 pixels gives 0.5, so a drag of 100 pixels is 50
    // units.
    _canvasUnitsPerPixel = canvas.GetRectangle().Size() / Input::ScreenSize();
    _restPosition = Object().LocalPosition();
    _screenRect = {ToScreen(canvas, corners[0]), ToScreen(canvas, corners[2])};
}

void TouchJoystick::FollowPointer() {
    const ButtonState button = Input::State(Key::MouseLeft);
    const Vec2 pointer = Input::MousePosition();
    if (button.wentDown && _screenRect.Contains(pointer)) {
        _dragAnchorPosition = pointer;
    } else if (_dragAnchorPosition && button.isHeld) {
        const Vec2 travel = (pointer - *_dragAnchorPosition) * _canvasUnitsPerPixel;
        _dragAnchorPosition = pointer;
        // Travel adds to the clamped position: with the knob at its limit of 60, another 20
        // outward is dropped, and 10 back gives 50.
        MoveKnob(Vec2(Object().LocalPosition() - _restPosition) + travel);
    } else if (_dragAnchorPosition) {
        _dragAnchorPosition.reset();
        MoveKnob({});
    }
}

void TouchJoystick::MoveKnob(Vec2 offset) {
    Object().SetLocalPosition(_restPosition + ClampLength({offset, 0.0f}, Range));
    // The length of the push is lost: offsets (3, 4) and (30, 40) both give (0.6, 0.8).
    _currentInput = Normalized(offset);
}

} // namespace Zelkova
