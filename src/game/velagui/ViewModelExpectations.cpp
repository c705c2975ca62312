/*
 * Ticks expected names off as announcements arrive: an Add puts a name in both sets of its kind,
 * and an announcement erases it from the outstanding one.
 */
#include "game/velagui/ViewModelExpectations.h"

namespace Zelkova {

using namespace engine;

void ViewModelExpectations::Names::Add(const std::string& name) {
    recorded.insert(name);
    outstanding.insert(name);
}

void ViewModelExpectations::Reset() {
    for (Names* names : {&_messages, &_triggers, &_properties}) {
        names->outstanding = names->recorded;
    }
}

bool ViewModelExpectations::IsFulfilled() const {
    return _messages.outstanding.empty() && _triggers.outstanding.empty() &&
           _properties.outstanding.empty();
}

// An unexpected or repeated name is absent from the set, and erasing it does nothing.
void ViewModelExpectations::OnRaiseMessageToChildViewModels(std::string_view methodName,
                                                            const Value&) {
    _messages.outstanding.erase(std::string(methodName));
}

void ViewModelExpectations::OnRaiseTrigger(std::string_view bindingTag, const Value&) {
    _triggers.outstanding.erase(std::string(bindingTag));
}

void ViewModelExpectations::OnRaisePropertyChanged(std::string_view propertyName, const Value&) {
    // RaiseAllPropertiesChanged announces an empty name, which meets every property expectation at
    // once.
    if (propertyName.empty()) _properties.outstanding.clear();
    _properties.outstanding.erase(std::string(propertyName));
}

} // namespace Zelkova
