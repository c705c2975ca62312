// The states and transitions of a view model.

#include "game/velagui/VelaApplication.h"
#include "game/velagui/ViewModel.h"
#include "game/velagui/segues/SegueKinds.h"

namespace Zelkova {
namespace {

/// Keeps view models on one object from forwarding a hook back and forth for ever.
class ForwardingGuard {
public:
    // Shared by all view models. ForwardToSiblings tests it before making a guard, so guards never
    // nest and the destructor can simply clear it.
    static inline bool isHeld = false;

    ForwardingGuard() { isHeld = true; }
    ~ForwardingGuard() { isHeld = false; }
};

} // namespace

void ViewModel::SetStateActive(const std::string& stateName, bool isActive, bool notifyParents) {
    // Keeps a name in the list at most once, and lets listeners hear only real changes.
    if (IsStateActive(stateName) == isActive) return;
    if (isActive) {
        _activeStates.push_back(stateName);
    } else {
        std::erase(_activeStates, stateName);
    }
    OnStateActivationChanged.Raise(this, stateName, isActive);
    HandleStateActiveChanged(stateName, isActive);
    if (!notifyParents) return;
    // The list already holds the ancestors, so each is told without notifyParents.
    for (ViewModel* viewModel : FindAllAbove<ViewModel>()) {
        viewModel->SetStateActive(stateName, isActive);
    }
}

bool ViewModel::IsStateActive(std::string_view stateName, bool includeParents) const {
    if (std::ranges::count(_activeStates, stateName) > 0) return true;
    return includeParents && std::ranges::any_of(FindAllAbove<ViewModel>(), [&](ViewModel* other) {
               return other->IsStateActive(stateName);
           });
}

bool ViewModel::IsAnyStateActive(const std::vector<std::string>& matches,
                                 bool includingParents) const {
    return std::ranges::any_of(
        matches, [&](const std::string& name) { return IsStateActive(name, includingParents); });
}

// Brings it in now, or waits while an object in _activateOnlyAfter is active. One wait runs at a
// time; a further request made while still held back is dropped together with its segue and
// direction.
void ViewModel::Transition(Segue* segue, bool reverseEdge) {
    if (IsInSegueHooks()) return;
    VelaApplication& application = VelaApplication::Instance();
    if (!IsHeldBack()) {
        // A wait whose end is overtaken by this request would bring it in a second time.
        _heldBackTransition.Stop();
        application.SegueManager().Segue(ChooseSegue(segue), nullptr, this, reverseEdge);
    } else if (!_heldBackTransition.IsRunning()) {
        _heldBackTransition =
            application.StartApplicationRoutine(TransitionWhenFree(segue, reverseEdge));
    }
}

void ViewModel::TransitionOut(Segue* segue, bool reverseEdge) {
    TransitionTo(segue, nullptr, reverseEdge);
}

// A null `to` only takes this one out. Both ends are checked, because a running segue may be
// calling the hooks of either.
void ViewModel::TransitionTo(Segue* segue, ViewModel* to, bool reverseEdge) {
    if (IsInSegueHooks() || (to && to->IsInSegueHooks())) return;
    VelaApplication::Instance().SegueManager().Segue(ChooseSegue(segue), this, to, reverseEdge);
}

void ViewModel::TransitionTo(Segue* segue, engine::SceneObject& to, bool reverseEdge) {
    TransitionTo(segue, EnsureViewController(&to), reverseEdge);
}

void ViewModel::TransitionToNext(Segue* segue) {
    if (_nextViewModel) TransitionTo(segue, _nextViewModel.Get(), false);
}

void ViewModel::TransitionToPrevious(Segue* segue) {
    if (_previousViewModel) TransitionTo(segue, _previousViewModel.Get(), true);
}

bool ViewModel::IsTransitioningInHierarchy() const {
    return _isInSegue ||
           std::ranges::any_of(FindAllAbove<ViewModel>(), &ViewModel::IsTransitioning);
}

void ViewModel::OnWillTransitionIn() {
    WillTransitionIn.Raise();
    ForwardToSiblings(&ViewModel::OnWillTransitionIn);
}

void ViewModel::OnWillTransitionOut() {
    WillTransitionOut.Raise();
    ForwardToSiblings(&ViewModel::OnWillTransitionOut);
}

// Forwarding sets the flag on the other view models of the object too, so IsTransitioning agrees
// whichever one the segue was given.
void ViewModel::HandleSegueBegin() {
    _isInSegue = true;
    ForwardToSiblings(&ViewModel::HandleSegueBegin);
}

void ViewModel::HandleSegueComplete() {
    _isInSegue = false;
    ForwardToSiblings(&ViewModel::HandleSegueComplete);
}

// A count rather than a flag lets scopes nest, and lets the same view model stand at both ends: it
// goes up to 2 and back to 0.
ViewModel::SegueHookScope::SegueHookScope(ViewModel* from, ViewModel* to) : _ends{from, to} {
    for (ViewModel* end : _ends) {
        if (end) ++end->_segueHookDepth;
    }
}

ViewModel::SegueHookScope::~SegueHookScope() {
    // An end destroyed by one of its hooks reads as null here and is skipped.
    for (ViewModel* end : _ends) {
        if (end) --end->_segueHookDepth;
    }
}

Segue& ViewModel::ChooseSegue(Segue* given) {
    if (!given) given = Find<Segue>();
    return given ? *given : Segue::GetSegue<PopSegue>(this);
}

// Destroyed and inactive objects do not hold it back, and an empty list never does.
bool ViewModel::IsHeldBack() const {
    return std::ranges::any_of(_activateOnlyAfter, [](const engine::SceneObject* object) {
        return object && object->IsActiveInHierarchy();
    });
}

engine::Routine ViewModel::TransitionWhenFree(engine::Ref<Segue> segue, bool reverseEdge) {
    const engine::Ref self(this);
    // Both the wait and the call after it test `self`, since the view model may be destroyed
    // meanwhile. A segue destroyed during the wait is null by then, and ChooseSegue falls back as
    // if none had been given.
    co_await engine::While([&] { return self && IsHeldBack(); });
    if (self) Transition(segue, reverseEdge);
}

// With A, B and C on one object, A's hook calls those of B and C. B's own forwarding returns at
// once, so C is reached only once.
void ViewModel::ForwardToSiblings(void (ViewModel::*hook)()) {
    if (ForwardingGuard::isHeld) return;
    const ForwardingGuard guard;
    for (ViewModel* sibling : FindAll<ViewModel>()) {
        if (sibling != this) (sibling->*hook)();
    }
}

} // namespace Zelkova
