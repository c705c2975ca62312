#pragma once

#include "engine/xr/Connection.h"

#include <array>

namespace engine::xr {

/// Both hands' controllers as one that points, with a click, an app button and a touchpad. The
/// hand whose click was pressed last points, and its pad drives while it is touched; the other
/// hand's pad drives otherwise, and either hand's menu button is the app button. A thumbstick
/// counts as a touchpad that is touched while the stick is pushed.
class Controller {
public:
    enum class Hand { Left, Right };

    explicit Controller(const Connection& connection);

    /// With its pose in `base`. It reads as not connected while the game lacks the focus.
    ControllerReading Read(XrSpace base, XrTime time);

private:
    struct HandReading {
        bool isActive = false;
        std::optional<TrackedPose> pose;
        bool isClickHeld = false;
        bool isMenuHeld = false;
        std::optional<Vec2> touch;
    };

    XrAction AddAction(const char* name, const char* title, XrActionType type) const;
    void SuggestBindings() const;
    XrPath Path(const std::string& text) const;
    HandReading ReadHand(Hand hand, XrSpace base, XrTime time) const;
    bool IsHeld(XrAction action, Hand hand) const;
    std::optional<Vec2> ReadTouch(Hand hand) const;

    const Connection& _connection;
    std::array<XrPath, 2> _hands{};
    XrActionSet _actions = XR_NULL_HANDLE;
    XrAction _aim = XR_NULL_HANDLE;
    XrAction _click = XR_NULL_HANDLE;
    XrAction _app = XR_NULL_HANDLE;
    XrAction _pad = XR_NULL_HANDLE;
    std::array<XrSpace, 2> _aimSpaces{};

    Hand _pointing = Hand::Right;
    std::array<bool, 2> _wasClickHeld{};
};

} // namespace engine::xr
