/*
 * Reads a state machine over clips from JSON and resolves names to indices, so that following a
 * transition needs no lookup by name. Reading goes in order of dependence: states name parameters,
 * transitions name both, and the joints are gathered last from the clips of all states. Numbers,
 * flags and triggers share one list of floats and one form of condition.
 */
#include "engine/animation/AnimationController.h"

#include "engine/core/Text.h"
#include "engine/scene/content/Assets.h"
#include "engine/scene/content/Content.h"

namespace engine {
namespace {

constexpr float DefaultFadeSeconds = 0.15f;

template <class List>
std::optional<int> IndexOf(const List& list, std::string_view name) {
    const auto found = std::ranges::find(list, name, &List::value_type::name);
    if (found == list.end()) return std::nullopt;
    return static_cast<int>(found - list.begin());
}

} // namespace

std::shared_ptr<AnimationController> AnimationController::Load(const std::string& path) {
    return FromInline(Content::ReadJson(path));
}

std::shared_ptr<AnimationController> AnimationController::FromInline(const Json& json) {
    json.AllowOnly({"parameters", "triggers", "states", "transitions"});
    auto controller = std::make_shared<AnimationController>();
    controller->ReadParameters(json);
    for (const auto& [name, state] : json["states"].Members()) {
        controller->ReadState(name, state);
    }
    // An animator falls back to state 0 when it is deactivated, so there must be one.
    if (controller->_states.empty()) json["states"].Fail("expected at least one state");
    for (const Json& transition : json.Items("transitions")) {
        controller->ReadTransition(transition);
    }
    controller->GatherJoints();
    return controller;
}

std::optional<int> AnimationController::FindParameter(std::string_view name) const {
    return IndexOf(_parameters, name);
}

std::optional<int> AnimationController::FindState(std::string_view name) const {
    return IndexOf(_states, name);
}

void AnimationController::ReadParameters(const Json& json) {
    if (const Json* const parameters = json.Find("parameters")) {
        for (const auto& [name, value] : parameters->Members()) {
            // A flag becomes 0 or 1, on either side of a condition's default threshold of 0.5.
            _parameters.push_back(
                {name, value.IsBool() ? float(value.As<bool>()) : value.As<float>()});
        }
    }
    for (const Json& trigger : json.Items("triggers")) {
        _parameters.push_back({.name = trigger.AsText(), .isTrigger = true});
    }
}

void AnimationController::ReadState(const std::string& name, const Json& json) {
    json.AllowOnly({"clip", "speed", "speedParameter"});
    State state{.name = name, .speed = json.Get("speed", 1.0f)};
    if (const Json* const clip = json.Find("clip"))
        state.clip = Assets::FromSetting<AnimationClip>(*clip);
    if (const Json* const parameter = json.Find("speedParameter")) {
        state.speedParameter = RequireParameter(parameter->AsText(), *parameter);
    }
    _states.push_back(std::move(state));
}

void AnimationController::ReadTransition(const Json& json) {
    json.AllowOnly({"from", "to", "when", "atEnd", "fade"});
    Transition transition{.target = RequireState(json["to"]),
                          .waitsForEnd = json.Get("atEnd", false),
                          .fadeSeconds = json.Get("fade", DefaultFadeSeconds)};
    for (const Json& condition : json.Items("when")) {
        transition.conditions.push_back(ReadCondition(condition));
    }

    if (const Json* const from = json.Find("from")) {
        // "from" is one name or a list of them, and each state named gets its own copy, placed
        // after those read before. As the first allowed transition is taken, the order of reading
        // is the order of preference.
        for (const Json& name : from->IsArray() ? from->Items() : std::vector{*from}) {
            _states[RequireState(name)].transitions.push_back(transition);
        }
        return;
    }
    // Only a trigger starts its own state anew; a lasting condition would do so on every frame.
    const bool isTriggered =
        std::ranges::any_of(transition.conditions, [&](const Condition& condition) {
            return _parameters[condition.parameter].isTrigger;
        });
    // Without "from" the transition may start in any state, save for the exception above.
    for (State& state : _states) {
        if (isTriggered || &state != &_states[transition.target])
            state.transitions.push_back(transition);
    }
}

// "IsAlive" holds above the default threshold and "!IsAlive" below it; "Speed > 0.2" brings its
// own. The spaces matter: "Speed>0.2" is one word and would be looked up as a parameter of that
// name.
AnimationController::Condition AnimationController::ReadCondition(const Json& json) const {
    const std::vector<std::string> words = Text::Split(json.AsText(), ' ');
    if (words.size() == 1) {
        const bool isNegated = words[0].starts_with('!');
        return {RequireParameter(words[0].substr(isNegated ? 1 : 0), json), !isNegated};
    }
    const auto threshold = words.size() == 3 ? Text::ParseNumber(words[2]) : std::nullopt;
    if (!threshold || (words[1] != ">" && words[1] != "<")) {
        json.Fail(R"(expected a condition such as "IsAlive", "!IsAlive" or "Speed > 0.2")");
    }
    return {RequireParameter(words[0], json), words[1] == ">", static_cast<float>(*threshold)};
}

int AnimationController::RequireParameter(std::string_view name, const Json& place) const {
    const std::optional<int> index = FindParameter(name);
    if (!index) place.Fail("the controller has no such parameter");
    return *index;
}

int AnimationController::RequireState(const Json& name) const {
    const std::optional<int> index = FindState(name.AsText());
    if (!index) name.Fail("the controller has no such state");
    return *index;
}

// Gives each joint named by any clip one index for the whole controller. If the first state's clip
// has Hull and Turret and the second's has Turret and Barrel, the joints are Hull, Turret, Barrel,
// and the second state's tracks are none, Turret, Barrel.
void AnimationController::GatherJoints() {
    for (State& state : _states) {
        if (!state.clip) continue;
        for (const AnimationClip::Track& track : state.clip->Tracks()) {
            // A new name gets the index just past the end, which the next line then fills.
            const int index = IndexOf(_joints, track.joint).value_or(std::ssize(_joints));
            if (index == std::ssize(_joints)) _joints.push_back({track.joint});
            _joints[index].moves |= track.moves;
            _joints[index].turns |= track.turns;
            _joints[index].scales |= track.scales;
            state.tracks.resize(_joints.size());
            // Points into the clip, which the state's shared pointer keeps alive.
            state.tracks[index] = &track;
        }
    }
    // A state handled before the last joint was found may have too short a list, and one without a
    // clip has an empty one. Afterwards a joint's index is valid in each.
    for (State& state : _states) {
        state.tracks.resize(_joints.size());
    }
}

} // namespace engine
