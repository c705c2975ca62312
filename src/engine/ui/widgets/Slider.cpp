/*
 * Maps a number between two limits to a share of the track's width and back. Presses and drags
 * become a value by the pointer's place on the track, code sets it directly, and both meet in one
 * setter that limits, rounds, shows and reports it.
 */
#include "engine/ui/widgets/Slider.h"

#include "engine/scene/reflection/TypeBuilder.h"

namespace engine {

void Slider::Describe(TypeBuilder<Slider>& type) {
    type.Extends<Selectable>()
        .Setting("min", &Slider::_min)
        .Setting("max", &Slider::_max)
        .Setting("value", &Slider::_value)
        .Setting("wholeNumbers", &Slider::_usesWholeNumbers)
        .Setting("fill", &Slider::_fill)
        .Setting("handle", &Slider::_handle);
}

void Slider::SetValue(float value) {
    // Crossed limits skip the clamp. Going from 0..1 to 5..10, the new minimum leaves a value of 0
    // alone, and the new maximum then lifts it to 5.
    if (_min <= _max) value = std::clamp(value, _min, _max);
    if (_usesWholeNumbers) value = std::round(value);
    const bool hasChanged = std::exchange(_value, value) != value;
    // Shown even when unchanged, since new limits move the share: 1 sits at the end of 0..1 but
    // halfway along 0..2.
    ShowValue();
    if (hasChanged) ValueChanged.Raise(value);
}

void Slider::SetMin(float min) {
    _min = min;
    SetValue(_value);
}

void Slider::SetMax(float max) {
    _max = max;
    SetValue(_value);
}

void Slider::OnPointerDown(PointerEvent& event) {
    Selectable::OnPointerDown(event);
    if (IsInteractable()) Select();
    OnDrag(event);
}

void Slider::OnDrag(PointerEvent& event) {
    const Rectangle& track = Rectangle::Of(Object());
    const std::optional<Vec3> point = event.ProjectOnto(track);
    if (!point || !IsInteractable()) return;
    const Rect rect = track.LocalRect();
    // On a track from -100 to 100 with limits 0 and 10, a pointer at 50 gives 7.5.
    SetValue(
        Lerp(_min, _max, InverseLerp(rect.min.x, rect.max.x, Object().PointToLocal(*point).x)));
}

void Slider::OnActivated() {
    Selectable::OnActivated();
    ShowValue();
}

void Slider::ShowValue() {
    const float share = InverseLerp(_min, _max, _value);
    if (_fill) _fill->SetAnchors({0.0f, _fill->AnchorMin().y}, {share, _fill->AnchorMax().y});
    if (_handle)
        _handle->SetAnchors({share, _handle->AnchorMin().y}, {share, _handle->AnchorMax().y});
}

} // namespace engine
