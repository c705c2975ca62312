/*
 * Holds the state that clickable controls share and builds a button and a grouped toggle on it.
 * Pointer events set the hover and press flags, and each change recomputes the look of one graphic
 * from scratch. Clicks and "Submit" take the same path, which asks whether the control is
 * interactable before it makes a sound or changes anything. A toggle that turns on records itself
 * in its group and turns off the one recorded before.
 */
#include "engine/ui/widgets/Selectable.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/reflection/TypeBuilder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/events/EventSystem.h"

namespace engine {

void Selectable::Describe(TypeBuilder<Selectable>& type) {
    type.Setting("interactable", &Selectable::_isInteractable)
        .Setting("graphic", &Selectable::_graphic)
        .Setting("pressSound", &Selectable::_pressSound)
        .Setting("hoverColor", &Selectable::_hoverColor)
        .Setting("pressedColor", &Selectable::_pressedColor)
        .Setting("disabledColor", &Selectable::_disabledColor);
}

bool Selectable::IsInteractable() const {
    // A disabled group does not count, so only an enabled one can block the control.
    return _isInteractable && std::ranges::all_of(FindAllAbove<CanvasGroup>(), [](auto* group) {
               return !group->IsEnabled() || group->IsInteractable();
           });
}

void Selectable::SetInteractable(bool isInteractable) {
    _isInteractable = isInteractable;
    ShowLook();
}

void Selectable::SetSprites(Sprites sprites) {
    _sprites = std::move(sprites);
    ShowLook();
}

void Selectable::OnPointerEnter(PointerEvent&) {
    _isHovered = true;
    ShowLook();
}

void Selectable::OnPointerExit(PointerEvent&) {
    _isHovered = false;
    ShowLook();
}

void Selectable::OnPointerDown(PointerEvent&) {
    _isPressed = true;
    ShowLook();
}

void Selectable::OnPointerUp(PointerEvent&) {
    _isPressed = false;
    ShowLook();
}

void Selectable::OnActivated() {
    // While it was hidden, it could not hear the pointer leave.
    _isHovered = _isPressed = false;
    ShowLook();
}

void Selectable::Select() {
    if (EventSystem* events = EventSystem::Current()) events->Select(&Object());
}

void Selectable::SoundPress() {
    if (_pressSound) _pressSound->Play();
}

void Selectable::ShowLook() {
    // Works for colours and sprites alike. Disabled wins over the rest, and without hover an empty
    // look takes the override away. A press without a look of its own falls back to the hover
    // look.
    const auto choose = [this](const auto& disabled, const auto& pressed, const auto& hover) {
        using Look = std::remove_cvref_t<decltype(hover)>;
        if (!_isInteractable) return disabled;
        if (!_isHovered) return Look();
        return _isPressed && pressed ? pressed : hover;
    };

    Graphic* const graphic = _graphic ? _graphic.Get() : Find<Graphic>();
    if (graphic) graphic->OverrideColor(choose(_disabledColor, _pressedColor, _hoverColor));
    // The cast also yields null for a null graphic, so this needs no check of its own.
    if (auto* picture = dynamic_cast<Picture*>(graphic)) {
        picture->SetOverrideSprite(choose(_sprites.disabled, _sprites.pressed, _sprites.hover));
    }
}

void Button::Press() {
    if (!IsInteractable()) return;
    SoundPress();
    Clicked.Raise();
}

void ToggleGroup::Describe(TypeBuilder<ToggleGroup>& type) {
    type.Setting("allowNone", &ToggleGroup::_allowsNone);
}

void Toggle::Describe(TypeBuilder<Toggle>& type) {
    type.Extends<Selectable>()
        .Setting("on", &Toggle::_isOn)
        .Setting("checkmark", &Toggle::_checkmark)
        .Setting("group", &Toggle::_group);
}

void Toggle::SetOn(bool isOn) {
    if (std::exchange(_isOn, isOn) == isOn) return;
    ShowState();
    ValueChanged.Raise(isOn);
}

void Toggle::SetGroup(ToggleGroup* group) {
    // A toggle that is already on becomes the group's current one here, and the previous one goes
    // off.
    _group = group;
    ShowState();
}

void Toggle::OnActivated() {
    Selectable::OnActivated();
    ShowState();
}

void Toggle::Flip() {
    // This binds only the player: SetOn(false) still turns off the last one, and the group relies
    // on that to switch.
    const bool mustStayOn = _isOn && _group && !_group->_allowsNone;
    if (!IsInteractable() || mustStayOn) return;
    SoundPress();
    SetOn(!_isOn);
}

void Toggle::ShowState() {
    if (_checkmark) _checkmark->SetEnabled(_isOn);
    if (!_isOn || !_group) return;
    // The group names the new toggle before the old one goes off. With A on, turning B on makes A
    // raise its change first, then B.
    Toggle* const previous = std::exchange(_group->_current, this);
    if (previous && previous != this) previous->SetOn(false);
}

} // namespace engine
