/*
 * Merges two hand controllers into the reading of a single pointer. Construction declares the
 * actions, suggests bindings for several kinds of controller and attaches the set to the session,
 * in that order. Each read then syncs the actions once, samples both hands, picks the hand that
 * points and fills in the menu button and the pad from either one. The choice of hand is kept from
 * one read to the next, as are the click states that reveal a new press.
 */
#include "engine/xr/Controller.h"

#include <string_view>
#include <utility>

namespace engine::xr {
namespace {

/// A pad that is not touched, like a stick at rest, reads about zero.
constexpr float RestingDeflection = 0.05f;

// The paths are relative: the name to "/interaction_profiles/", the inputs to a hand's "/input/".
struct Profile {
    const char* name;
    const char* click;
    /// Of the left hand and of the right.
    std::array<const char*, 2> app;
    /// None for a controller that can only point and click.
    const char* pad;
};

// Where a hand has no menu button of its own, B stands in.
constexpr Profile Profiles[] = {
    {"khr/simple_controller", "select/click", {"menu/click", "menu/click"}, nullptr},
    {"htc/vive_controller", "trigger/click", {"menu/click", "menu/click"}, "trackpad"},
    {"microsoft/motion_controller", "trigger/value", {"menu/click", "menu/click"}, "thumbstick"},
    {"oculus/touch_controller", "trigger/value", {"menu/click", "b/click"}, "thumbstick"},
    {"valve/index_controller", "trigger/click", {"b/click", "b/click"}, "thumbstick"},
};

constexpr const char* HandPaths[] = {"/user/hand/left", "/user/hand/right"};

// The result indexes the hand paths and each profile's menu inputs, which list the left hand
// first, so the enumeration has to start with it too.
std::size_t IndexOf(Controller::Hand hand) {
    return static_cast<std::size_t>(hand);
}

Controller::Hand Other(Controller::Hand hand) {
    return hand == Controller::Hand::Left ? Controller::Hand::Right : Controller::Hand::Left;
}

} // namespace

Controller::Controller(const Connection& connection) : _connection(connection) {
    // The hand paths come before the actions, because AddAction passes them on as the subaction
    // paths.
    for (std::size_t hand = 0; hand < _hands.size(); ++hand) {
        _hands[hand] = Path(HandPaths[hand]);
    }
    const XrActionSetCreateInfo set{.type = XR_TYPE_ACTION_SET_CREATE_INFO,
                                    .actionSetName = "game",
                                    .localizedActionSetName = "Game"};
    Check(xrCreateActionSet(connection.Instance(), &set, &_actions), "set up the controller");
    _aim = AddAction("aim", "Point", XR_ACTION_TYPE_POSE_INPUT);
    _click = AddAction("click", "Select", XR_ACTION_TYPE_BOOLEAN_INPUT);
    _app = AddAction("app", "Menu", XR_ACTION_TYPE_BOOLEAN_INPUT);
    _pad = AddAction("pad", "Drive", XR_ACTION_TYPE_VECTOR2F_INPUT);
    // Has to precede the attaching, after which OpenXR accepts no more suggestions.
    SuggestBindings();

    // A session takes action sets only once, so a second controller on the same session would fail
    // here.
    const XrSessionActionSetsAttachInfo attach{.type = XR_TYPE_SESSION_ACTION_SETS_ATTACH_INFO,
                                               .countActionSets = 1,
                                               .actionSets = &_actions};
    Check(xrAttachSessionActionSets(connection.Session(), &attach), "set up the controller");
    for (std::size_t hand = 0; hand < _hands.size(); ++hand) {
        // Both hands share one aim action, and the subaction path ties each space to its hand.
        const XrActionSpaceCreateInfo space{.type = XR_TYPE_ACTION_SPACE_CREATE_INFO,
                                            .action = _aim,
                                            .subactionPath = _hands[hand],
                                            .poseInActionSpace = IdentityPose};
        Check(xrCreateActionSpace(connection.Session(), &space, &_aimSpaces[hand]),
              "set up the controller");
    }
}

// Returns an empty reading when neither hand can point. The pose is relative to `base` at `time`.
ControllerReading Controller::Read(XrSpace base, XrTime time) {
    const XrActiveActionSet active{_actions};
    const XrActionsSyncInfo sync{
        .type = XR_TYPE_ACTIONS_SYNC_INFO, .countActiveActionSets = 1, .activeActionSets = &active};
    // Action states change only in this call, so both hands are sampled from the same moment.
    // Without input focus, OpenXR reports the actions as inactive and the hands count as unusable.
    Check(xrSyncActions(_connection.Session(), &sync), "read the controller");

    std::array<HandReading, 2> hands;
    for (const Hand hand : {Hand::Left, Hand::Right}) {
        HandReading& reading = hands[IndexOf(hand)] = ReadHand(hand, base, time);
        // Only a fresh press takes over the pointing. If the left hand keeps its click held while
        // the right one presses, the right one points and the left does not win it back. When both
        // press in the same read, the right hand wins, being visited last.
        const bool wasHeld = std::exchange(_wasClickHeld[IndexOf(hand)], reading.isClickHeld);
        if (reading.isClickHeld && !wasHeld) _pointing = hand;
    }
    // A hand that is put down or lost leaves the pointing to the other.
    const auto isUsable = [&](Hand hand) {
        return hands[IndexOf(hand)].isActive && hands[IndexOf(hand)].pose;
    };
    // The switch is stored, so a hand that comes back has to click before it points again. With
    // both unusable the choice stays as it was.
    if (!isUsable(_pointing) && isUsable(Other(_pointing))) _pointing = Other(_pointing);

    const HandReading& pointing = hands[IndexOf(_pointing)];
    const HandReading& other = hands[IndexOf(Other(_pointing))];
    // Has to come before the pose is dereferenced, since a usable hand is one that has a pose.
    if (!isUsable(_pointing)) return {};
    // The menu button works on both hands. The pointing hand's pad goes first, and the other's
    // counts only while that one rests, so one hand can point while the other steers.
    return {.isConnected = true,
            .pose = *pointing.pose,
            .isClickHeld = pointing.isClickHeld,
            .isAppHeld = pointing.isMenuHeld || other.isMenuHeld,
            .touch = pointing.touch ? pointing.touch : other.touch};
}

XrAction Controller::AddAction(const char* name, const char* title, XrActionType type) const {
    XrActionCreateInfo info{.type = XR_TYPE_ACTION_CREATE_INFO,
                            .actionType = type,
                            .countSubactionPaths = static_cast<std::uint32_t>(_hands.size()),
                            .subactionPaths = _hands.data()};
    // Copies at most one character less than the array holds. The rest of the structure is zeroed,
    // so the name stays terminated even when it is cut.
    std::string_view(name).copy(info.actionName, sizeof info.actionName - 1);
    std::string_view(title).copy(info.localizedActionName, sizeof info.localizedActionName - 1);
    XrAction action = XR_NULL_HANDLE;
    Check(xrCreateAction(_actions, &info, &action), "set up the controller");
    return action;
}

void Controller::SuggestBindings() const {
    for (const Profile& profile : Profiles) {
        // Both hands go into one list, because a later suggestion for the same profile replaces
        // the earlier one.
        std::vector<XrActionSuggestedBinding> bindings;
        for (std::size_t hand = 0; hand < _hands.size(); ++hand) {
            const std::string input = std::string(HandPaths[hand]) + "/input/";
            bindings.push_back({_aim, Path(input + "aim/pose")});
            // This gives "/user/hand/left/input/trigger/value", for example. Where the input is an
            // analogue trigger, the runtime turns its value into the boolean that the action asks
            // for.
            bindings.push_back({_click, Path(input + profile.click)});
            bindings.push_back({_app, Path(input + profile.app[hand])});
            // The path names the whole stick or trackpad, without "/x" or "/y", as a
            // two-dimensional action needs both.
            if (profile.pad) bindings.push_back({_pad, Path(input + profile.pad)});
        }
        const XrInteractionProfileSuggestedBinding suggestion{
            .type = XR_TYPE_INTERACTION_PROFILE_SUGGESTED_BINDING,
            .interactionProfile = Path(std::string("/interaction_profiles/") + profile.name),
            .countSuggestedBindings = static_cast<std::uint32_t>(bindings.size()),
            .suggestedBindings = bindings.data()};
        // A runtime may refuse a profile that it does not know; the others still count.
        xrSuggestInteractionProfileBindings(_connection.Instance(), &suggestion);
    }
}

// A path is a number that has meaning only within the instance that made it.
XrPath Controller::Path(const std::string& text) const {
    XrPath path = XR_NULL_PATH;
    Check(xrStringToPath(_connection.Instance(), text.c_str(), &path), "set up the controller");
    return path;
}

Controller::HandReading Controller::ReadHand(Hand hand, XrSpace base, XrTime time) const {
    const XrActionStateGetInfo info{.type = XR_TYPE_ACTION_STATE_GET_INFO,
                                    .action = _click,
                                    .subactionPath = _hands[IndexOf(hand)]};
    XrActionStateBoolean click{XR_TYPE_ACTION_STATE_BOOLEAN};
    Check(xrGetActionStateBoolean(_connection.Session(), &info, &click), "read the controller");
    // The click stands for the whole hand, since every profile binds it. An active hand may still
    // lack a pose when tracking is lost, which is why Read asks for both.
    if (!click.isActive) return {};
    return {.isActive = true,
            .pose = Locate(_aimSpaces[IndexOf(hand)], base, time),
            .isClickHeld = click.currentState == XR_TRUE,
            .isMenuHeld = IsHeld(_app, hand),
            .touch = ReadTouch(hand)};
}

bool Controller::IsHeld(XrAction action, Hand hand) const {
    const XrActionStateGetInfo info{.type = XR_TYPE_ACTION_STATE_GET_INFO,
                                    .action = action,
                                    .subactionPath = _hands[IndexOf(hand)]};
    XrActionStateBoolean state{XR_TYPE_ACTION_STATE_BOOLEAN};
    Check(xrGetActionStateBoolean(_connection.Session(), &info, &state), "read the controller");
    // An action with no active input counts as released.
    return state.isActive && state.currentState == XR_TRUE;
}

std::optional<Vec2> Controller::ReadTouch(Hand hand) const {
    const XrActionStateGetInfo info{.type = XR_TYPE_ACTION_STATE_GET_INFO,
                                    .action = _pad,
                                    .subactionPath = _hands[IndexOf(hand)]};
    XrActionStateVector2f state{XR_TYPE_ACTION_STATE_VECTOR2F};
    Check(xrGetActionStateVector2f(_connection.Session(), &info, &state), "read the controller");
    // OpenXR counts y upwards and the result counts it downwards, so the sign flips. A stick
    // pushed fully up, (0, 1), ends as (0.5, 0), and one pushed fully right as (1, 0.5).
    const Vec2 fromMiddle(state.currentState.x, -state.currentState.y);
    // A resting pad gives no value rather than the middle, which lets Read fall back to the other
    // hand.
    if (!state.isActive || Length(fromMiddle) < RestingDeflection) return std::nullopt;
    return 0.5f + 0.5f * fromMiddle;
}

} // namespace engine::xr
