#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Signal.h"
#include "engine/ui/events/UiEvents.h"
#include "engine/ui/graphics/Picture.h"

namespace engine {

class AudioSource;

/// A control that answers the pointer, and shows so in the look of one graphic: by default that of
/// its own object. A look that is not set leaves the graphic as it is.
class Selectable : public Component,
                   public PointerEnterHandler,
                   public PointerExitHandler,
                   public PointerDownHandler,
                   public PointerUpHandler {
public:
    struct Sprites {
        SpritePtr hover;
        SpritePtr pressed;
        SpritePtr disabled;
    };

    static void Describe(TypeBuilder<Selectable>& type);

    /// Its own flag, and that of every canvas group around it.
    bool IsInteractable() const;
    void SetInteractable(bool isInteractable);
    void SetSprites(Sprites sprites);

    void OnPointerEnter(PointerEvent& event) override;
    void OnPointerExit(PointerEvent& event) override;
    void OnPointerDown(PointerEvent& event) override;
    void OnPointerUp(PointerEvent& event) override;

protected:
    Selectable() = default;

    void OnActivated() override;
    /// Makes it the event system's selection, so that it gets the keyboard.
    void Select();
    /// The sound of a press that it takes.
    void SoundPress();

private:
    void ShowLook();

    bool _isInteractable = true;
    Ref<Graphic> _graphic;
    Ref<AudioSource> _pressSound;
    std::optional<Color> _hoverColor;
    std::optional<Color> _pressedColor;
    std::optional<Color> _disabledColor;

    Sprites _sprites;
    bool _isHovered = false;
    bool _isPressed = false;
};

/// A press does not select a button or a toggle, or every later "Submit" would press it again.
class Button : public Selectable, public PointerClickHandler, public SubmitHandler {
public:
    void OnPointerClick(PointerEvent&) override { Press(); }
    void OnSubmit(UiEvent&) override { Press(); }

    Signal<> Clicked;

private:
    void Press();
};

/// Of the toggles that name it, at most one is on.
class ToggleGroup : public Component {
public:
    static void Describe(TypeBuilder<ToggleGroup>& type);

private:
    friend class Toggle;

    /// Otherwise a click on the one that is on leaves it on.
    bool _allowsNone = false;
    Ref<class Toggle> _current;
};

class Toggle : public Selectable, public PointerClickHandler, public SubmitHandler {
public:
    static void Describe(TypeBuilder<Toggle>& type);

    bool IsOn() const { return _isOn; }
    void SetOn(bool isOn);
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEvent&) override { Flip(); }
    void OnSubmit(UiEvent&) override { Flip(); }

    Signal<bool> ValueChanged;

private:
    void OnActivated() override;
    void Flip();
    void ShowState();

    bool _isOn = false;
    /// Enabled while the toggle is on.
    Ref<Graphic> _checkmark;
    Ref<ToggleGroup> _group;
};

} // namespace engine
