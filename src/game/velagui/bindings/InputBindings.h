#pragma once

// Bindings for controls, most of which send the player's input back to the view model.

#include "engine/ui/events/UiEvents.h"
#include "game/velagui/bindings/Binding.h"

namespace Zelkova {

/// Sends the text when an edit ends.
class InputFieldBinding : public PropertyBinding {
public:
    static void Describe(engine::TypeBuilder<InputFieldBinding>& type);

    void CommitChanges() override;

protected:
    void OnFirstFrame() override;
    virtual void HandleEditEnded() { CommitChanges(); }

private:
    void ReceiveValue(const engine::Value& value) override;

    /// A specifier such as "f2".
    std::string _format;
};

/// Sends the text at every change too, and can call a method upward when an edit ends.
class RichTextInputFieldBinding : public InputFieldBinding {
public:
    static void Describe(engine::TypeBuilder<RichTextInputFieldBinding>& type);

private:
    void OnFirstFrame() override;
    void HandleEditEnded() override;

    std::string _endEditMethod;
};

/// Sends its control's value when that is submitted or loses the selection.
class SelectableBinding : public PropertyBinding,
                          public engine::SubmitHandler,
                          public engine::DeselectHandler {
public:
    void OnSubmit(engine::UiEvent&) override { CommitChanges(); }
    void OnDeselect(engine::UiEvent&) override { CommitChanges(); }
};

class SliderBinding : public SelectableBinding {
public:
    void CommitChanges() override;

private:
    void OnBound() override;
    void ReceiveValue(const engine::Value& value) override;
};

/// These two come before the `SliderBinding` on their object, or its first value is clamped.
class SliderMaxBinding : public PropertyBinding {
    void ReceiveValue(const engine::Value& value) override;
};

class SliderMinBinding : public PropertyBinding {
    void ReceiveValue(const engine::Value& value) override;
};

/// Comes after the toggle on its object, so that it hears a click once the toggle has switched.
class ToggleBinding : public SelectableBinding, public engine::PointerClickHandler {
public:
    static void Describe(engine::TypeBuilder<ToggleBinding>& type);

    void CommitChanges() override;
    void OnPointerClick(engine::PointerEvent& event) override;

private:
    void ReceiveValue(const engine::Value& value) override;

    bool _deselectOnTap = true;
};

/// Copies a view model's property into a property of another component of its object.
class PropertyToPropertyBinding : public PropertyBinding {
public:
    static void Describe(engine::TypeBuilder<PropertyToPropertyBinding>& type);

    /// None while there is no target.
    const engine::TypeInfo* BoundTargetType() const { return _target ? &_target->Type() : nullptr; }

private:
    void OnPreFirstNotify(bool seekOnly) override;
    void ReceiveValue(const engine::Value& value) override;
    void Consider(engine::Component& candidate, const engine::PropertyInfo& property);

    std::string _targetPropertyName;
    engine::Ref<engine::Component> _target;
    const engine::PropertyInfo* _targetProperty = nullptr;
};

} // namespace Zelkova
