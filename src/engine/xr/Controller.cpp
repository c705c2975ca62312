#include "engine/xr/Controller.h"

#include <string_view>

namespace engine::xr {
namespace {

/// A pad that is not touched, like a stick at rest, reads about zero.
constexpr float RestingDeflection = 0.05f;

struct Profile {
    const char* name;
    const char* click;
    const char* app;
    /// None for a controller that can only point and click.
    const char* pad;
};

// Where the right hand has no menu button of its own, B stands in.
constexpr Profile Profiles[] = {
    {"khr/simple_controller", "select/click", "menu/click", nullptr},
    {"htc/vive_controller", "trigger/click", "menu/click", "trackpad"},
    {"microsoft/motion_controller", "trigger/value", "menu/click", "thumbstick"},
    {"oculus/touch_controller", "trigger/value", "b/click", "thumbstick"},
    {"valve/index_controller", "trigger/click", "b/click", "thumbstick"},
};

} // namespace

Controller::Controller(const Connection& connection) : _connection(connection) {
    const XrActionSetCreateInfo set{.type = XR_TYPE_ACTION_SET_CREATE_INFO,
                                    .actionSetName = "game",
                                    .localizedActionSetName = "Game"};
    Check(xrCreateActionSet(connection.Instance(), &set, &_actions), "set up the controller");
    _aim = AddAction("aim", "Point", XR_ACTION_TYPE_POSE_INPUT);
    _click = AddAction("click", "Select", XR_ACTION_TYPE_BOOLEAN_INPUT);
    _app = AddAction("app", "Menu", XR_ACTION_TYPE_BOOLEAN_INPUT);
    _pad = AddAction("pad", "Drive", XR_ACTION_TYPE_VECTOR2F_INPUT);
    SuggestBindings();

    const XrSessionActionSetsAttachInfo attach{.type = XR_TYPE_SESSION_ACTION_SETS_ATTACH_INFO,
                                               .countActionSets = 1,
                                               .actionSets = &_actions};
    Check(xrAttachSessionActionSets(connection.Session(), &attach), "set up the controller");
    const XrActionSpaceCreateInfo space{.type = XR_TYPE_ACTION_SPACE_CREATE_INFO,
                                        .action = _aim,
                                        .poseInActionSpace = IdentityPose};
    Check(xrCreateActionSpace(connection.Session(), &space, &_aimSpace), "set up the controller");
}

ControllerReading Controller::Read(XrSpace base, XrTime time) const {
    const XrActiveActionSet active{_actions};
    const XrActionsSyncInfo sync{
        .type = XR_TYPE_ACTIONS_SYNC_INFO, .countActiveActionSets = 1, .activeActionSets = &active};
    Check(xrSyncActions(_connection.Session(), &sync), "read the controller");

    const XrActionStateBoolean click = ReadButton(_click);
    const std::optional<TrackedPose> pose = Locate(_aimSpace, base, time);
    if (!click.isActive || !pose) return {};
    return {.isConnected = true,
            .pose = *pose,
            .isClickHeld = click.currentState == XR_TRUE,
            .isAppHeld = ReadButton(_app).currentState == XR_TRUE,
            .touch = ReadTouch()};
}

XrAction Controller::AddAction(const char* name, const char* title, XrActionType type) const {
    XrActionCreateInfo info{.type = XR_TYPE_ACTION_CREATE_INFO, .actionType = type};
    std::string_view(name).copy(info.actionName, sizeof info.actionName - 1);
    std::string_view(title).copy(info.localizedActionName, sizeof info.localizedActionName - 1);
    XrAction action = XR_NULL_HANDLE;
    Check(xrCreateAction(_actions, &info, &action), "set up the controller");
    return action;
}

void Controller::SuggestBindings() const {
    const std::string hand = "/user/hand/right/input/";
    for (const Profile& profile : Profiles) {
        std::vector<XrActionSuggestedBinding> bindings{{_aim, Path(hand + "aim/pose")},
                                                       {_click, Path(hand + profile.click)},
                                                       {_app, Path(hand + profile.app)}};
        if (profile.pad) bindings.push_back({_pad, Path(hand + profile.pad)});
        const XrInteractionProfileSuggestedBinding suggestion{
            .type = XR_TYPE_INTERACTION_PROFILE_SUGGESTED_BINDING,
            .interactionProfile = Path(std::string("/interaction_profiles/") + profile.name),
            .countSuggestedBindings = static_cast<std::uint32_t>(bindings.size()),
            .suggestedBindings = bindings.data()};
        // A runtime may refuse a profile that it does not know; the others still count.
        xrSuggestInteractionProfileBindings(_connection.Instance(), &suggestion);
    }
}

XrPath Controller::Path(const std::string& text) const {
    XrPath path = XR_NULL_PATH;
    Check(xrStringToPath(_connection.Instance(), text.c_str(), &path), "set up the controller");
    return path;
}

XrActionStateBoolean Controller::ReadButton(XrAction action) const {
    const XrActionStateGetInfo info{.type = XR_TYPE_ACTION_STATE_GET_INFO, .action = action};
    XrActionStateBoolean state{XR_TYPE_ACTION_STATE_BOOLEAN};
    Check(xrGetActionStateBoolean(_connection.Session(), &info, &state), "read the controller");
    return state;
}

std::optional<Vec2> Controller::ReadTouch() const {
    const XrActionStateGetInfo info{.type = XR_TYPE_ACTION_STATE_GET_INFO, .action = _pad};
    XrActionStateVector2f state{XR_TYPE_ACTION_STATE_VECTOR2F};
    Check(xrGetActionStateVector2f(_connection.Session(), &info, &state), "read the controller");
    const Vec2 fromMiddle(state.currentState.x, -state.currentState.y);
    if (!state.isActive || Length(fromMiddle) < RestingDeflection) return std::nullopt;
    return 0.5f + 0.5f * fromMiddle;
}

} // namespace engine::xr
