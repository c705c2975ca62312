/*
 * Lets bound booleans, and in one case view model states, switch an object's activity, visibility,
 * anchors, scrolling or interactivity. `TakeChange` drops repeated values, and
 * `DelayedBoolBinding` puts an optional wait between a change and the `Apply` of its subclasses.
 * Waits and fades run as routines of the application, so they can outlast the object they act on
 * and check for it after each pause.
 */
#include "game/velagui/bindings/SwitchBindings.h"

#include "engine/core/Log.h"
#include "engine/scene/reflection/TypeBuilder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/widgets/ScrollView.h"
#include "engine/ui/widgets/Selectable.h"
#include "game/velagui/VelaApplication.h"

namespace Zelkova {

using namespace engine;

namespace {

// Starts from the present alpha, so a reversed fade continues from where the last one had got to.
// Rays and interaction keep their former state until the fade is over. A duration of zero skips
// the loop, and with it the division.
Routine FadeGroup(Ref<CanvasGroup> group, bool isVisible, float seconds) {
    const float from = group->Alpha();
    const float to = isVisible ? 1.0f : 0.0f;
    for (float elapsed = 0.0f; elapsed < seconds;) {
        group->SetAlpha(Lerp(from, to, elapsed / seconds));
        elapsed += Time::Delta();
        co_await NextFrame();
        if (!group) co_return;
    }
    // The loop stops short of the end: a fade in from 0 over 0.5 seconds with frames of 0.2 shows
    // 0, 0.4 and 0.8, and this sets the 1.
    group->SetAlpha(to);
    group->SetBlocksRays(isVisible);
    group->SetInteractable(isVisible);
}

} // namespace

void BoolBinding::Describe(TypeBuilder<BoolBinding>& type) {
    type.Extends<PropertyBinding>().Setting("_inverse", &BoolBinding::_inverse);
}

std::optional<bool> BoolBinding::TakeChange(const Value& value) {
    const bool converted = ConvertValue(value);
    // The new value is stored in the same step that compares the old one, so asking again with an
    // equal value yields nothing.
    if (std::exchange(_previousValue, converted) == converted) return std::nullopt;
    return converted;
}

void DelayedBoolBinding::Describe(TypeBuilder<DelayedBoolBinding>& type) {
    type.Extends<BoolBinding>()
        .Setting("_activateDelaySeconds", &DelayedBoolBinding::_activateDelaySeconds)
        .Setting("_deactivateDelaySeconds", &DelayedBoolBinding::_deactivateDelaySeconds);
}

void DelayedBoolBinding::ReceiveValue(const Value& value) {
    const std::optional<bool> change = TakeChange(value);
    if (!change) return;
    // A change back during the wait cancels the first. If true waits 2 seconds and false arrives
    // after 1 with no delay, true is never applied. Repeats have returned above and so do not
    // restart the wait.
    _pendingChange.Stop();
    const float delay = *change ? _activateDelaySeconds : _deactivateDelaySeconds;
    if (delay <= 0.0f) return Apply(*change);
    _pendingChange =
        VelaApplication::Instance().StartApplicationRoutine(ApplyLater(this, *change, delay));
}

Routine DelayedBoolBinding::ApplyLater(Ref<DelayedBoolBinding> self, bool value, float delay) {
    co_await Seconds(delay);
    if (self) self->Apply(value);
}

void ActiveBinding::Describe(TypeBuilder<ActiveBinding>& type) {
    type.Extends<DelayedBoolBinding>()
        .Setting("_useSegues", &ActiveBinding::_useSegues)
        .Setting("_onlySegueOut", &ActiveBinding::_onlySegueOut)
        .Setting("_onlySegueIn", &ActiveBinding::_onlySegueIn);
}

void ActiveBinding::OnFirstFrame() {
    PropertyBinding::OnFirstFrame();
    if (_useSegues) _targetViewModel = Find<ViewModel>();
}

// Each restriction rules out the opposite direction: `_onlySegueOut` makes true activate the
// object directly, while false still calls `TransitionOut`. When a segue is taken, the object's
// active state is left to the view model.
void ActiveBinding::Apply(bool value) {
    const bool takesSegue =
        _useSegues && _targetViewModel && !(value ? _onlySegueOut : _onlySegueIn);
    if (!takesSegue) return Object().SetActive(value);
    if (value) return _targetViewModel->Transition();
    _targetViewModel->TransitionOut();
}

void VisibleBinding::Describe(TypeBuilder<VisibleBinding>& type) {
    type.Extends<DelayedBoolBinding>().Setting("_fadeTimeSeconds",
                                               &VisibleBinding::_fadeTimeSeconds);
}

// The object itself stays active; only its group changes, and one is added if there is none.
void VisibleBinding::Apply(bool value) {
    // Fades overlap; all last equally long, so the one begun last has the last word.
    VelaApplication::Instance().StartApplicationRoutine(
        FadeGroup(&Object().FindOrAdd<CanvasGroup>(), value, _fadeTimeSeconds));
}

void AnchorBoolBinding::Describe(TypeBuilder<AnchorBoolBinding>& type) {
    type.Extends<BoolBinding>()
        .Setting("_anchorMinWhenTrue", &AnchorBoolBinding::_anchorMinWhenTrue)
        .Setting("_anchorMaxWhenTrue", &AnchorBoolBinding::_anchorMaxWhenTrue);
}

// The layout's own anchors serve as the false state, so they must be read before a value replaces
// them.
void AnchorBoolBinding::OnCreated() {
    _anchorMinWhenFalse = Rectangle::Of(Object()).AnchorMin();
    _anchorMaxWhenFalse = Rectangle::Of(Object()).AnchorMax();
}

void AnchorBoolBinding::ReceiveValue(const Value& value) {
    const bool isTrue = ConvertValue(value);
    Rectangle::Of(Object()).SetAnchors(isTrue ? _anchorMinWhenTrue : _anchorMinWhenFalse,
                                       isTrue ? _anchorMaxWhenTrue : _anchorMaxWhenFalse);
}

void ScrollBinding::OnFirstFrame() {
    // Records which axes scroll before a value can switch them off. Without this, true could not
    // tell which to restore, and a vertical list might start to scroll sideways.
    const auto* const view = Find<ScrollView>();
    _initialHorizontal = view && view->Scrolls(HorizontalAxis);
    _initialVertical = view && view->Scrolls(VerticalAxis);
    PropertyBinding::OnFirstFrame();
}

void ScrollBinding::ReceiveValue(const Value& value) {
    auto* const view = Find<ScrollView>();
    const std::optional<bool> change = TakeChange(value);
    if (!view || !change) return;
    // Ends any motion left over from before the switch.
    view->SetVelocity({});
    if (_initialHorizontal) view->SetScrolls(HorizontalAxis, *change);
    if (_initialVertical) view->SetScrolls(VerticalAxis, *change);
}

void InteractiveBinding::Describe(TypeBuilder<InteractiveBinding>& type) {
    type.Extends<PropertyBinding>().Setting("inverse", &InteractiveBinding::_inverse);
}

void InteractiveBinding::ReceiveValue(const Value& value) {
    auto* const control = Find<Selectable>();
    if (!control) {
        return Log::Warning(
            "InteractiveBinding is attached to {}, which has no selectable control to bind with",
            Object().Path());
    }
    // Only a real bool is accepted; anything else is logged and leaves the control as it was.
    const std::optional<bool> isOn = value.Exactly<bool>();
    if (!isOn) return Log::Error("InteractiveBinding cannot take \"{}\" as a bool", value.ToText());
    // Inequality acts as a switchable negation: true with `_inverse` set gives false.
    control->SetInteractable(*isOn != _inverse);
}

void StatesActiveBinding::Describe(TypeBuilder<StatesActiveBinding>& type) {
    type.Setting("activeOnStates", &StatesActiveBinding::_activeOnStates);
}

// One view model decides, but a state change in any view model above prompts a new check. The
// closing `Update` sets the initial state without waiting for a change.
void StatesActiveBinding::OnFirstFrame() {
    _viewModel = FindAbove<ViewModel>();
    if (!_viewModel) {
        Log::Warning(
            "StatesActiveBinding can't find a parent ViewModel to bind to, so will do nothing");
    }
    for (ViewModel* viewModel : FindAllAbove<ViewModel>()) {
        viewModel->OnStateActivationChanged.Add(this, &StatesActiveBinding::Update);
    }
    Update();
}

void StatesActiveBinding::Update() {
    if (_viewModel) Object().SetActive(_viewModel->IsAnyStateActive(_activeOnStates, false));
}

} // namespace Zelkova
