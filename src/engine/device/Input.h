#pragma once

#include "engine/device/Headset.h"
#include "engine/device/Key.h"

#include <span>
#include <string>

namespace engine {

/// A finger on the screen.
struct Touch {
    long long finger = 0;
    Vec2 position{};
};

/// The pointing controller in the current frame.
struct ControllerState {
    bool isConnected = false;
    TrackedPose pose;
    ButtonState click;
    ButtonState app;
    /// Where the touchpad is touched: 0..1 from its left and from its far edge.
    std::optional<Vec2> touch;
};

/// The player's devices as they stand in the current frame. Positions are pixels from the screen's
/// bottom left corner.
namespace Input {

/// How far `MousePosition` moves for each count of a captured mouse.
inline constexpr float CapturedMouseScale = 0.25f;

ButtonState State(Key key);
/// "Submit" is the left mouse button, Space and the controller's click; "Binoculars" is B. Any
/// other name throws.
ButtonState Button(std::string_view name);
/// "Horizontal" or "Vertical": -1, 0 or 1 by WASD and the arrows. Any other name throws.
float AxisValue(std::string_view name);
/// What was typed in this frame, in UTF-8.
const std::string& TypedText();

bool IsMousePresent();
/// The cursor's place. While the cursor is hidden it is the sum of the mouse's motion, unbounded.
Vec2 MousePosition();
/// Wheel notches turned in this frame; y is positive away from the player.
Vec2 WheelDelta();
/// A hidden cursor captures the mouse whenever the window has the focus.
void SetCursorVisible(bool isVisible);
bool IsCursorVisible();
bool IsMouseCaptured();

std::span<const Touch> Touches();
const ControllerState& Controller();

Vec2 ScreenSize();
bool HasFocus();

} // namespace Input

/// The other end of `Input`, fed by the window's event pump, a play script or a test. What is fed
/// shows from the next `BeginFrame` on.
namespace InputFeed {

void SetKey(Key key, bool isHeld);
/// Down and up within one frame.
void TapKey(Key key);
void TypeText(std::string_view text);

/// Relative motion in mouse counts, y up.
void MoveMouse(Vec2 counts);
/// Puts a visible cursor somewhere; a hidden one stays.
void PlaceCursor(Vec2 position);
void TurnWheel(Vec2 notches);
void SetMousePresent(bool isPresent);

/// No position lifts the finger.
void SetTouch(long long finger, std::optional<Vec2> position);

/// Takes effect at once.
void SetScreenSize(Vec2 pixels);
/// Losing the focus lets go of every key, since their releases go to another window.
void SetFocus(bool hasFocus);

/// Publishes what was fed since the last call and samples the headset's controller.
void BeginFrame();
/// Back to how the program starts.
void Reset();

} // namespace InputFeed

} // namespace engine
