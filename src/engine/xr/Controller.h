#pragma once

#include "engine/xr/Connection.h"

namespace engine::xr {

/// The right hand's controller as one that points, with a click, an app button and a touchpad. A
/// thumbstick counts as a touchpad that is touched while the stick is pushed.
class Controller {
public:
    explicit Controller(const Connection& connection);

    /// With its pose in `base`. It reads as not connected while the game lacks the focus.
    ControllerReading Read(XrSpace base, XrTime time) const;

private:
    XrAction AddAction(const char* name, const char* title, XrActionType type) const;
    void SuggestBindings() const;
    XrPath Path(const std::string& text) const;
    XrActionStateBoolean ReadButton(XrAction action) const;
    std::optional<Vec2> ReadTouch() const;

    const Connection& _connection;
    XrActionSet _actions = XR_NULL_HANDLE;
    XrAction _aim = XR_NULL_HANDLE;
    XrAction _click = XR_NULL_HANDLE;
    XrAction _app = XR_NULL_HANDLE;
    XrAction _pad = XR_NULL_HANDLE;
    XrSpace _aimSpace = XR_NULL_HANDLE;
};

} // namespace engine::xr
