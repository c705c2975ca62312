/*
 * Turns keyboard events into reflected calls on the bound target: text updates write the property,
 * while Enter, a line break or hiding the keyboard calls the commit method.
 */
#include "game/input/VrKeyboardPropertyDelegate.h"

#include "engine/core/Log.h"
#include "engine/scene/reflection/TypeInfo.h"

namespace Zelkova {

using namespace engine;

void VrKeyboardPropertyDelegate::Bind(const std::string& propertyName,
                                      const std::string& commitMethodName, Reflected& target) {
    _target = &target;
    _propertyInfo = target.Type().FindProperty(propertyName, Members::DeclaredOnly);
    _methodInfo = target.Type().FindMethod(commitMethodName, Members::DeclaredOnly);
    // The two lookups fail independently: with only the method missing, text is still written and
    // a commit does nothing.
    if (!_propertyInfo) {
        Log::Error("Failed to bind keyboard to property {} that couldn't be found", propertyName);
    }
    if (!_methodInfo) {
        Log::Error("Failed to bind keyboard to commit method {} that couldn't be found",
                   commitMethodName);
    }
}

void VrKeyboardPropertyDelegate::OnKeyboardShow() {
    KeyboardShown.Raise(this);
}

void VrKeyboardPropertyDelegate::OnKeyboardHide() {
    // Commits first, so that listeners to the signal find the typing already handed over.
    Commit();
    KeyboardHidden.Raise(this);
}

void VrKeyboardPropertyDelegate::OnKeyboardUpdate(const std::string& text) {
    // Text with a line break is not written; the property keeps what the update before it set.
    if (text.find_first_of("\r\n") != std::string::npos) {
        Commit();
    } else if (_target && _propertyInfo) {
        _propertyInfo->Set(*_target, text);
    }
}

void VrKeyboardPropertyDelegate::Commit() {
    if (_target && _methodInfo) _methodInfo->Invoke(*_target);
}

} // namespace Zelkova
