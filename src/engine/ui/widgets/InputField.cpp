/*
 * Keeps a line of text and its label in step while the player edits it. A click or a selection
 * starts the editing, each update of the selected field then applies Backspace and the typed
 * characters through the same setter that code uses, and Enter, deselection or deactivation ends
 * it.
 */
#include "engine/ui/widgets/InputField.h"

#include "engine/core/Text.h"
#include "engine/device/Input.h"
#include "engine/scene/reflection/TypeBuilder.h"

namespace engine {

void InputField::Describe(TypeBuilder<InputField>& type) {
    type.Extends<Selectable>()
        .Setting("text", &InputField::_text)
        .Setting("maxLength", &InputField::_maxLength)
        .Setting("label", &InputField::_label);
}

void InputField::SetText(const std::string& text) {
    const std::string fitted = _maxLength > 0 ? Text::Left(text, _maxLength) : text;
    // An unchanged text stops here, so a listener that sets the same text again starts no loop.
    if (std::exchange(_text, fitted) == fitted) return;
    ShowText();
    TextChanged.Raise(fitted);
}

void InputField::OnPointerClick(PointerEvent&) {
    if (!IsInteractable()) return;
    Select();
    SetEditing(true);
}

void InputField::OnUpdateSelected(UiEvent& event) {
    if (!_isEditing) return;
    // A typed space is no "Submit".
    event.isUsed = true;
    const bool erases = Input::State(Key::Backspace).wentDown;
    // Erasing comes first: "ab" with Backspace and a typed "c" becomes "ac".
    SetText((erases ? Text::Left(_text, Text::Length(_text) - 1) : _text) + Input::TypedText());
    if (Input::State(Key::Enter).wentDown) SetEditing(false);
}

void InputField::OnActivated() {
    Selectable::OnActivated();
    ShowText();
}

void InputField::SetEditing(bool isEditing) {
    if (std::exchange(_isEditing, isEditing) == isEditing) return;
    ShowText();
    // Listeners get a copy, which stays as it is if one of them sets the text.
    if (!isEditing) EditEnded.Raise(std::string(_text));
}

void InputField::ShowText() {
    if (!_label) _label = FindBelow<Label>(Inactive::Include);
    if (_label) _label->SetText(_isEditing ? _text + "|" : _text);
}

} // namespace engine
