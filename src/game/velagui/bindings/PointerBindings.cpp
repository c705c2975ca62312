/*
 * Filters pointer events and turns those that pass into calls of the bound method. Clicks and taps
 * go through a minimum interval first and then through the tests of control and travel, so a
 * refused one still restarts the interval.
 */
#include "game/velagui/bindings/PointerBindings.h"

#include "engine/device/Input.h"
#include "engine/scene/reflection/TypeBuilder.h"
#include "engine/ui/widgets/Selectable.h"
#include "game/velagui/VelaApplication.h"

namespace Zelkova {

using namespace engine;

namespace {

/// As a share of the screen's width.
constexpr float MaxClickTravel = 0.03f;

// An object without a `Selectable` counts as usable.
bool IsUsable(const Component& binding) {
    const auto* const control = binding.Find<Selectable>();
    return !control || control->IsInteractable();
}

// Measures the straight distance from the press, so a pointer that wanders off and returns has not
// moved. On a screen 1000 pixels wide the limit is about 30 pixels.
bool HasMoved(const PointerEvent& event) {
    return Length(event.position - event.pressPosition) > MaxClickTravel * Input::ScreenSize().x;
}

} // namespace

void ClickBinding::Describe(TypeBuilder<ClickBinding>& type) {
    type.Extends<CommandBinding>()
        .Setting("ignoreIfPointerMoved", &ClickBinding::_ignoreIfPointerMoved)
        .Setting("minSecondsBetweenClicks", &ClickBinding::_minSecondsBetweenClicks)
        .Setting("delayFirstClick", &ClickBinding::_delayFirstClick);
}

// With `_delayFirstClick` and an interval of 0.5, clicks at 10.0 and 10.3 are dropped and one at
// 10.6 passes; a click dropped for coming early does not extend the wait.
void ClickBinding::OnPointerClick(PointerEvent& event) {
    if (_delayFirstClick && _lastClickTime == NeverClicked) _lastClickTime = Time::Now();
    if (Time::Now() - _lastClickTime < _minSecondsBetweenClicks) return;
    _lastClickTime = Time::Now();
    if (IsUsable(*this) && !(_ignoreIfPointerMoved && HasMoved(event))) Invoke({});
}

void TapBinding::Describe(TypeBuilder<TapBinding>& type) {
    type.Extends<CommandBinding>()
        .Setting("minSecondsBetweenTaps", &TapBinding::_minSecondsBetweenTaps)
        .Setting("ignoreIfPointerMoved", &TapBinding::_ignoreIfPointerMoved);
}

void TapBinding::OnPointerClick(PointerEvent& event) {
    if (Time::Real() - _lastTapTime < _minSecondsBetweenTaps) return;
    _lastTapTime = Time::Real();
    if (IsUsable(*this) && !(_ignoreIfPointerMoved && HasMoved(event))) OnInvoke();
}

void DropBinding::OnDrop(PointerEvent& event) {
    // The method is called even when nothing was dragged, with an empty value.
    Invoke(event.dragTarget ? ArgumentOn(*event.dragTarget) : Value());
}

void HoverBinding::OnPointerEnter(PointerEvent&) {
    if (VelaApplication::Instance().Input().IsPointerDown()) Invoke({});
}

void PointerDownBinding::OnPointerDown(PointerEvent&) {
    if (IsUsable(*this)) Invoke({});
}

} // namespace Zelkova
