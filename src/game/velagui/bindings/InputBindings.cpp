/*
 * Carries values between controls and a view model. `ReceiveValue` writes an incoming value into
 * the control, and `CommitChanges`, in the bindings that send, reads the control afresh and passes
 * its state to `SendValue`. Control events are hooked up at the first frame or on binding, and an
 * absent control makes these calls do nothing. `PropertyToPropertyBinding` differs: it picks a
 * target property by name before the first notification and then writes to it through reflection.
 */
#include "game/velagui/bindings/InputBindings.h"

#include "engine/core/Log.h"
#include "engine/scene/reflection/TextFormat.h"
#include "engine/scene/reflection/TypeBuilder.h"
#include "engine/ui/widgets/InputField.h"
#include "engine/ui/widgets/Slider.h"

namespace Zelkova {

using namespace engine;

void InputFieldBinding::Describe(TypeBuilder<InputFieldBinding>& type) {
    type.Extends<PropertyBinding>().Setting("format", &InputFieldBinding::_format);
}

void InputFieldBinding::CommitChanges() {
    if (const auto* field = Find<InputField>()) SendValue(field->GetText());
}

// The handler is virtual, so this one subscription also reaches the override in
// `RichTextInputFieldBinding`, which must still call this method to get it.
void InputFieldBinding::OnFirstFrame() {
    if (auto* field = Find<InputField>())
        field->EditEnded.Add(this, &InputFieldBinding::HandleEditEnded);
    PropertyBinding::OnFirstFrame();
}

void InputFieldBinding::ReceiveValue(const Value& value) {
    if (auto* field = Find<InputField>()) field->SetText(FormatValue(value, _format));
}

void RichTextInputFieldBinding::Describe(TypeBuilder<RichTextInputFieldBinding>& type) {
    type.Extends<InputFieldBinding>().Setting("_endEditMethod",
                                              &RichTextInputFieldBinding::_endEditMethod);
}

void RichTextInputFieldBinding::OnFirstFrame() {
    if (auto* field = Find<InputField>())
        field->TextChanged.Add(this, &InputFieldBinding::CommitChanges);
    InputFieldBinding::OnFirstFrame();
}

// The final text is sent before the named method is called, so that whatever answers the call
// comes after the commit. With an empty name the edit only commits.
void RichTextInputFieldBinding::HandleEditEnded() {
    CommitChanges();
    if (!_endEditMethod.empty()) SendByNameUpward(Object(), _endEditMethod);
}

void SliderBinding::CommitChanges() {
    if (const auto* slider = Find<Slider>()) SendValue(slider->GetValue());
}

void SliderBinding::OnBound() {
    if (auto* slider = Find<Slider>())
        slider->ValueChanged.Add(this, &SliderBinding::CommitChanges);
}

void SliderBinding::ReceiveValue(const Value& value) {
    auto* const slider = Find<Slider>();
    // The test asks whether there is a number, not whether it is nonzero: 0 is applied, while a
    // value that gives no number leaves the slider where it was.
    if (const auto number = ToNumber(value); number && slider) slider->SetValue(*number);
}

void SliderMaxBinding::ReceiveValue(const Value& value) {
    auto* const slider = Find<Slider>();
    if (const auto number = ToNumber(value); number && slider) slider->SetMax(*number);
}

void SliderMinBinding::ReceiveValue(const Value& value) {
    auto* const slider = Find<Slider>();
    if (const auto number = ToNumber(value); number && slider) slider->SetMin(*number);
}

void ToggleBinding::Describe(TypeBuilder<ToggleBinding>& type) {
    type.Extends<PropertyBinding>().Setting("deselectOnTap", &ToggleBinding::_deselectOnTap);
}

void ToggleBinding::CommitChanges() {
    if (const auto* toggle = Find<Toggle>()) SendValue(toggle->IsOn());
}

// With `_deselectOnTap` off, a tap on a toggle that is on first lets the toggle switch itself off;
// it is then put back on here, and true is sent. The order matters, since `CommitChanges` reads
// the toggle's state.
void ToggleBinding::OnPointerClick(PointerEvent&) {
    auto* const toggle = Find<Toggle>();
    if (!toggle || !toggle->IsInteractable()) return;
    if (!_deselectOnTap) toggle->SetOn(true);
    CommitChanges();
}

void ToggleBinding::ReceiveValue(const Value& value) {
    auto* const toggle = Find<Toggle>();
    if (const auto isOn = ToBool(value); isOn && toggle) toggle->SetOn(*isOn);
}

void PropertyToPropertyBinding::Describe(TypeBuilder<PropertyToPropertyBinding>& type) {
    type.Extends<PropertyBinding>().Setting("targetProperty",
                                            &PropertyToPropertyBinding::_targetPropertyName);
}

void PropertyToPropertyBinding::OnPreFirstNotify(bool) {
    // A target left from an earlier run would make every eligible property look like a duplicate.
    _target = nullptr;
    for (Component* candidate : FindAll<Component>()) {
        const PropertyInfo* const property = candidate->Type().FindProperty(_targetPropertyName);
        // The view model itself is passed over, or its own property of that name could become the
        // target.
        if (property && candidate != BoundViewModel()) Consider(*candidate, *property);
    }
    if (_target) return;
    Log::Error("No eligible target property with name '{}' found on any script on this object.",
               _targetPropertyName);
}

void PropertyToPropertyBinding::ReceiveValue(const Value& value) {
    if (_target) _targetProperty->Set(*_target, value);
}

// The first property that fits wins, and later ones are only logged. Type and setter are tested
// before duplication, so an unfit second match is reported for its own mismatch.
void PropertyToPropertyBinding::Consider(Component& candidate, const PropertyInfo& property) {
    const std::string& owner = candidate.Type().name;
    if (property.type != DataType()) {
        Log::Error("Property with matching name '{}' on '{}' found but types do not match.",
                   property.name, owner);
    } else if (!property.IsWritable()) {
        Log::Error("Property with matching name '{}' on '{}' found but it has no public setter.",
                   property.name, owner);
    } else if (_target) {
        Log::Error("Duplicate property with matching name '{}' found on '{}', we already bound to "
                   "property of the same name on '{}'.",
                   property.name, owner, _target->Type().name);
    } else {
        _target = &candidate;
        _targetProperty = &property;
    }
}

} // namespace Zelkova
