/*
 * Collects device events and serves them to the game frame by frame. `InputFeed` writes into
 * `fed`; its `BeginFrame` copies that to `current`, which most `Input` queries read, so their
 * answers hold still for a whole frame. Screen size, cursor visibility and mouse capture bypass
 * the snapshots and change at once. The controller is polled once per `BeginFrame`, and everything
 * lives in the single global `devices`.
 */
#include "engine/device/Input.h"

#include "engine/core/Error.h"

#include <array>
#include <vector>

namespace engine {
namespace {

constexpr Vec2 DefaultScreenSize{1280.0f, 720.0f};

struct Snapshot {
    std::array<ButtonState, KeyCount> keys{};
    std::string typedText;
    Vec2 mousePosition = DefaultScreenSize * 0.5f;
    Vec2 wheelDelta{};
    std::vector<Touch> touches;
    bool isMousePresent = true;
    bool hasFocus = true;
};

struct Devices {
    Snapshot fed;
    Snapshot current;
    ControllerState controller;
    Vec2 screenSize = DefaultScreenSize;
    bool isCursorVisible = true;
};

Devices devices;

/// Several buttons that act as one: it is let go only when the last of them is.
ButtonState AnyOf(std::initializer_list<ButtonState> buttons) {
    ButtonState any;
    for (const ButtonState& button : buttons) {
        any.isHeld |= button.isHeld;
        any.wentDown |= button.wentDown;
        any.wentUp |= button.wentUp;
    }
    // Letting go of Space while the left mouse button is still held is thus no release of the
    // combined button.
    any.wentUp &= !any.isHeld;
    return any;
}

float Push(Key key, Key alternative) {
    // Holding both keys still counts as one push, and in `AxisValue` opposite directions cancel to
    // 0.
    return Input::State(key).isHeld || Input::State(alternative).isHeld ? 1.0f : 0.0f;
}

void SampleController() {
    ControllerReading reading = Headset::Current().ReadController();
    // A disconnected controller is reduced to an empty reading, so its buttons count as not held
    // and its pose and touch are cleared.
    if (!reading.isConnected) reading = {};

    ControllerState& controller = devices.controller;
    controller.isConnected = reading.isConnected;
    controller.pose = reading.pose;
    controller.touch = reading.touch;
    controller.click.BeginFrame();
    controller.click.Set(reading.isClickHeld);
    controller.app.BeginFrame();
    controller.app.Set(reading.isAppHeld);
}

} // namespace

ButtonState Input::State(Key key) {
    return devices.current.keys[static_cast<std::size_t>(key)];
}

ButtonState Input::Button(std::string_view name) {
    if (name == "Submit") {
        return AnyOf({State(Key::MouseLeft), State(Key::Space), devices.controller.click});
    }
    if (name == "Binoculars") return State(Key::B);
    throw Error("There is no input button \"{}\"", name);
}

float Input::AxisValue(std::string_view name) {
    if (name == "Horizontal") return Push(Key::D, Key::Right) - Push(Key::A, Key::Left);
    if (name == "Vertical") return Push(Key::W, Key::Up) - Push(Key::S, Key::Down);
    throw Error("There is no input axis \"{}\"", name);
}

const std::string& Input::TypedText() {
    return devices.current.typedText;
}

bool Input::IsMousePresent() {
    return devices.current.isMousePresent;
}

Vec2 Input::MousePosition() {
    return devices.current.mousePosition;
}

Vec2 Input::WheelDelta() {
    return devices.current.wheelDelta;
}

void Input::SetCursorVisible(bool isVisible) {
    devices.isCursorVisible = isVisible;
}

bool Input::IsCursorVisible() {
    return devices.isCursorVisible;
}

bool Input::IsMouseCaptured() {
    // Focus comes from `fed`, not `current`, so mouse movement arriving between frames follows a
    // focus change immediately.
    return !devices.isCursorVisible && devices.fed.hasFocus;
}

std::span<const Touch> Input::Touches() {
    // The span points into `current`, whose contents the next `BeginFrame` replaces, so it must
    // not be kept across frames.
    return devices.current.touches;
}

const ControllerState& Input::Controller() {
    return devices.controller;
}

Vec2 Input::ScreenSize() {
    return devices.screenSize;
}

bool Input::HasFocus() {
    return devices.current.hasFocus;
}

void InputFeed::SetKey(Key key, bool isHeld) {
    devices.fed.keys[static_cast<std::size_t>(key)].Set(isHeld);
}

void InputFeed::TapKey(Key key) {
    // Both changes land before the next frame, where the key is no longer held; only the went-down
    // and went-up flags can show a tap.
    SetKey(key, true);
    SetKey(key, false);
}

void InputFeed::TypeText(std::string_view text) {
    devices.fed.typedText += text;
}

void InputFeed::MoveMouse(Vec2 counts) {
    // Captured movement is scaled and visible-cursor movement is taken as is. With the cursor
    // hidden and no focus, neither branch applies and the movement is dropped.
    if (Input::IsMouseCaptured()) {
        devices.fed.mousePosition += counts * Input::CapturedMouseScale;
    } else if (devices.isCursorVisible) {
        devices.fed.mousePosition += counts;
    }
}

void InputFeed::PlaceCursor(Vec2 position) {
    if (devices.isCursorVisible) devices.fed.mousePosition = position;
}

void InputFeed::TurnWheel(Vec2 notches) {
    devices.fed.wheelDelta += notches;
}

void InputFeed::SetMousePresent(bool isPresent) {
    devices.fed.isMousePresent = isPresent;
}

void InputFeed::SetTouch(long long finger, std::optional<Vec2> position) {
    std::vector<Touch>& touches = devices.fed.touches;
    // Touches are keyed by finger, so each finger has at most one entry. No position lifts the
    // finger, and lifting an unknown one does nothing.
    const auto touch = std::ranges::find(touches, finger, &Touch::finger);
    if (touch == touches.end()) {
        if (position) touches.push_back({finger, *position});
    } else if (position) {
        touch->position = *position;
    } else {
        touches.erase(touch);
    }
}

void InputFeed::SetScreenSize(Vec2 pixels) {
    // At least one pixel each way, so a window reported as empty cannot lead to a division by
    // zero.
    devices.screenSize = glm::max(pixels, Vec2(1.0f));
}

void InputFeed::SetFocus(bool hasFocus) {
    devices.fed.hasFocus = hasFocus;
    if (hasFocus) return;
    // Key releases may go to another window while focus is away, so every key is let go here
    // instead of staying held.
    for (ButtonState& key : devices.fed.keys) {
        key.Set(false);
    }
}

void InputFeed::BeginFrame() {
    // The copy must come before the clearing below, or this frame's text, wheel movement and key
    // changes would be lost. Mouse position, touches and held keys are not cleared and carry over.
    devices.current = devices.fed;
    for (ButtonState& key : devices.fed.keys) {
        key.BeginFrame();
    }
    devices.fed.typedText.clear();
    devices.fed.wheelDelta = {};
    SampleController();
}

void InputFeed::Reset() {
    devices = {};
}

} // namespace engine
