/*
 * Plays an animation controller on an object and the objects below it. In the phase after the
 * routines, each activated animator takes at most one transition, advances its clip, marks its
 * pose as owed and raises the clip's events. The joints are not written in that step but in
 * MakePose, which also runs before a new state is entered, while the old state and times still
 * stand. Parameters belong to the animator and survive changes of state.
 */
#include "engine/animation/Animator.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/scene/reflection/TypeBuilder.h"

namespace engine {
namespace {

/// Bounds a step at an infinite speed.
constexpr float LongestStep = 1000.0f;

/// "" is the object itself; else a path from it, or the name of anything below it.
SceneObject* FindJoint(SceneObject& root, const std::string& name) {
    if (name.empty()) return &root;
    if (SceneObject* const child = root.FindChild(name)) return child;
    const std::vector<SceneObject*> objects = root.Subtree();
    const auto found = std::ranges::find(objects, name, &SceneObject::Name);
    return found == objects.end() ? nullptr : *found;
}

} // namespace

/// Steps the activated animators.
class Animator::Stepper : public System {
public:
    void Add(Animator& animator) { _animators.emplace_back(&animator); }
    void Remove(Animator& animator) {
        // Leaves a hole instead of shifting the list, because Run may be walking it by index.
        std::ranges::replace(_animators, &animator, static_cast<Animator*>(nullptr));
    }

    void Run(Phase phase) override {
        if (phase != Phase::AfterRoutines) return;
        // Events may activate and deactivate animators, so the list is only marked while it is
        // walked.
        for (std::size_t i = 0, count = _animators.size(); i < count; ++i) {
            // The count was taken beforehand, so an animator added during the walk is first
            // stepped in the next run.
            if (_animators[i]) _animators[i]->Step(Time::Delta());
        }
        std::erase(_animators, nullptr);
    }

private:
    std::vector<Animator*> _animators;
};

Animator::~Animator() {
    for (const Joint& joint : _joints) {
        // An object may outlive the animator and must not keep a debt to one that is gone.
        if (joint.object) joint.object->ForgivePose(*this);
    }
}

void Animator::Describe(TypeBuilder<Animator>& type) {
    type.Setting("controller", &Animator::_controller).Setting("speed", &Animator::_speed);
}

void Animator::SetFloat(std::string_view name, float value) {
    if (!_controller) return;
    const auto index = _controller->FindParameter(name);
    // Setting the same value again does not reopen the search for a transition.
    if (!index || Parameters()[*index] == value) return;
    Parameters()[*index] = value;
    _mayTransit = true;
}

float Animator::GetFloat(std::string_view name) const {
    const auto index = _controller ? _controller->FindParameter(name) : std::nullopt;
    return index ? Parameters()[*index] : 0.0f;
}

void Animator::Play(std::string_view stateName) {
    if (const auto state = _controller ? _controller->FindState(stateName) : std::nullopt) {
        Enter(*state, 0.0f);
    } else {
        Log::Warning("{} has no animation state \"{}\"", Object().Path(), stateName);
    }
}

std::string_view Animator::StateName() const {
    return _controller ? State().name : std::string_view();
}

void Animator::OnCreated() {
    if (!_controller) return;
    for (const AnimationController::Joint& joint : _controller->Joints()) {
        SceneObject* const object = FindJoint(Object(), joint.name);
        // Added even when the object is missing, so that indices match the controller's joints and
        // each state's tracks.
        _joints.push_back({object});
        if (object) {
            _joints.back().rest = {object->LocalPosition(), object->LocalRotation(),
                                   object->LocalScale()};
        } else {
            Log::Warning("{} has no \"{}\" to animate", Object().Path(), joint.name);
        }
    }
}

void Animator::OnActivated() {
    if (_controller) World::Get<Stepper>().Add(*this);
}

void Animator::OnDeactivated() {
    if (!_controller) return;
    World::Get<Stepper>().Remove(*this);
    // The next activation starts in the first state, but the parameters keep their values.
    Enter(0, 0.0f);
}

std::vector<float>& Animator::Parameters() const {
    // Filled on first use, so setting or reading a parameter does not depend on OnCreated having
    // run.
    if (_parameters.empty()) {
        for (const AnimationController::Parameter& parameter : _controller->Parameters()) {
            _parameters.push_back(parameter.initial);
        }
    }
    return _parameters;
}

void Animator::Step(float seconds) {
    FollowTransitions();
    if (_isSettled) return;

    const AnimationController::State& state = State();
    const float pace =
        state.speed * (state.speedParameter ? Parameters()[*state.speedParameter] : 1.0f);
    // Time never runs backwards: a negative step, or the NaN of 0 times infinity, fails the
    // comparison and becomes 0.
    const auto bounded = [](float step) {
        return step > 0.0f ? std::min(step, LongestStep) : 0.0f;
    };
    _fadeTime += bounded(seconds * _speed);

    const AnimationClip* const clip = state.clip.get();
    // A state without a clip has length 0 and so ends in its first step.
    const float length = clip ? clip->Seconds() : 0.0f;
    const bool loops = clip && clip->Loops();
    const bool hadEnded = _hasPlayedOnce && !loops;
    const float from = _time;
    const float to = from + bounded(seconds * _speed * pace);
    const bool reachesEnd = to >= length;
    _time = loops ? Repeat(to, length) : std::min(to, length);
    // Must precede the next line, as only the first arrival at the end reopens the transitions.
    _mayTransit |= reachesEnd && !_hasPlayedOnce;
    _hasPlayedOnce |= reachesEnd;
    _isSettled = _hasPlayedOnce && !loops && _fadeTime >= _fadeSeconds;
    OwePose();

    // A fade may outlast its clip; without this test an event at the very end would be raised
    // again on each step.
    if (!clip || hadEnded) return;
    // An event may call Play, which resets _time, so the bound of the second range is kept
    // beforehand.
    const float wrapped = _time;
    RaiseEvents(*clip, from, reachesEnd ? Infinity : to);
    // A loop of 1 second that steps from 0.95 to 1.05 raises the events from 0.95 on, then those
    // before 0.05.
    if (loops && reachesEnd) RaiseEvents(*clip, 0.0f, wrapped);
}

void Animator::FollowTransitions() {
    // What none allowed stays forbidden until a parameter changes or the clip has played once.
    if (!std::exchange(_mayTransit, false)) return;
    for (const AnimationController::Transition& transition : State().transitions) {
        if (!Allows(transition)) continue;
        for (const AnimationController::Condition& condition : transition.conditions) {
            if (_controller->Parameters()[condition.parameter].isTrigger) {
                Parameters()[condition.parameter] = 0.0f;
            }
        }
        // Enter reopens the search, so the new state's own transitions are tried in the next step.
        Enter(transition.target, transition.fadeSeconds);
        return;
    }
}

bool Animator::Allows(const AnimationController::Transition& transition) const {
    if (transition.waitsForEnd && !_hasPlayedOnce) return false;
    return std::ranges::all_of(transition.conditions, [&](const auto& condition) {
        const float value = Parameters()[condition.parameter];
        // Both comparisons are strict: a value equal to the threshold meets neither.
        return condition.wantsAbove ? value > condition.threshold : value < condition.threshold;
    });
}

void Animator::Enter(int state, float fadeSeconds) {
    // The fade starts from what the last frame showed.
    MakePose();
    _state = state;
    _time = _fadeTime = 0.0f;
    _hasPlayedOnce = _isSettled = false;
    _mayTransit = true;
    _fadeSeconds = fadeSeconds;
    for (Joint& joint : _joints) {
        // In the middle of a fade `shown` is already a mixture, so an interrupted fade continues
        // without a jump.
        joint.faded = joint.shown;
    }
}

void Animator::OwePose() {
    _isPoseOwed = true;
    for (const Joint& joint : _joints) {
        if (joint.object) joint.object->OwePose(*this);
    }
}

void Animator::MakePose() {
    // However many steps went by, the pose is made once, from the latest time. Clearing the flag
    // first makes a nested call return at once.
    if (!std::exchange(_isPoseOwed, false)) return;
    for (const Joint& joint : _joints) {
        if (joint.object) joint.object->ForgivePose(*this);
    }
    Pose();
}

void Animator::Pose() {
    const AnimationController::State& state = State();
    const float progress = state.clip ? _time / state.clip->Seconds() : 0.0f;
    const float weight =
        _fadeTime < _fadeSeconds ? SmoothStep(0.0f, _fadeSeconds, _fadeTime) : 1.0f;
    for (std::size_t i = 0; i < _joints.size(); ++i) {
        auto& [reference, rest, shown, faded] = _joints[i];
        SceneObject* const object = reference;
        if (!object) continue;
        // A joint that this state's clip leaves alone returns to rest instead of keeping the
        // previous state's pose.
        shown = state.tracks[i] ? state.tracks[i]->At(progress) : JointOffset();
        if (weight < 1.0f) shown = JointOffset::Mix(faded, shown, weight);

        const AnimationController::Joint& use = _controller->Joints()[i];
        if (use.moves) object->SetLocalPosition(rest.position + shown.position);
        if (use.turns) object->SetLocalRotation(rest.rotation * shown.rotation);
        if (use.scales) object->SetLocalScale(rest.scale * shown.scale);
    }
}

void Animator::RaiseEvents(const AnimationClip& clip, float from, float to) {
    for (const AnimationClip::Event& event : clip.Events()) {
        // The range includes `from` but not `to`, so neighbouring steps share no event; Infinity
        // lets in one at the clip's very end. Activity is checked for each event, since the one
        // before may have switched the animator off.
        if (event.time < from || event.time >= to || !IsActiveAndEnabled()) continue;
        if (!SendByName(Object(), event.method)) {
            Log::Warning("Nothing on {} takes the animation event \"{}\"", Object().Path(),
                         event.method);
        }
    }
}

} // namespace engine
