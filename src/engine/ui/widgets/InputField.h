#pragma once

#include "engine/ui/text/Label.h"
#include "engine/ui/widgets/Selectable.h"

namespace engine {

/// One line that the player types at the end of, from a click on it until Enter or a click
/// elsewhere.
class InputField : public Selectable,
                   public PointerClickHandler,
                   public SelectHandler,
                   public DeselectHandler,
                   public UpdateSelectedHandler {
public:
    static void Describe(TypeBuilder<InputField>& type);

    const std::string& GetText() const { return _text; }
    void SetText(const std::string& text);

    void OnPointerClick(PointerEvent& event) override;
    void OnSelect(UiEvent&) override { SetEditing(true); }
    void OnDeselect(UiEvent&) override { SetEditing(false); }
    void OnUpdateSelected(UiEvent& event) override;

    /// At every real change, whoever made it.
    Signal<std::string> TextChanged;
    Signal<std::string> EditEnded;

private:
    void OnActivated() override;
    void OnDeactivated() override { SetEditing(false); }
    void SetEditing(bool isEditing);
    void ShowText();

    std::string _text;
    /// In characters; 0 for no limit.
    int _maxLength = 0;
    /// By default the first at or below its object.
    Ref<Label> _label;
    bool _isEditing = false;
};

/// An input field whose label is a `RichLabel`.
class RichInputField : public InputField {};

} // namespace engine
