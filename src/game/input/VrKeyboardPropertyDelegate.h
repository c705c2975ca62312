#pragma once

#include "engine/scene/Signal.h"
#include "engine/ui/events/VrPointer.h"

namespace engine {
struct MethodInfo;
struct PropertyInfo;
} // namespace engine

namespace Zelkova {

/// Feeds what is typed on the headset's keyboard into a property, and calls a method when the
/// typing is done.
class VrKeyboardPropertyDelegate : public engine::VrKeyboardDelegate {
public:
    /// Both must be described by the target's own class, not by a base. A miss is logged.
    void Bind(const std::string& propertyName, const std::string& commitMethodName,
              engine::Reflected& target);

    void OnKeyboardShow() override;
    void OnKeyboardHide() override;
    void OnKeyboardUpdate(const std::string& text) override;
    void OnKeyboardEnterPressed(const std::string& /*text*/) override { Commit(); }
    void OnKeyboardError(int /*code*/) override {}

    engine::Signal<VrKeyboardPropertyDelegate*> KeyboardShown;
    engine::Signal<VrKeyboardPropertyDelegate*> KeyboardHidden;

private:
    void Commit();

    engine::Ref<engine::Reflected> _target;
    const engine::PropertyInfo* _propertyInfo = nullptr;
    const engine::MethodInfo* _methodInfo = nullptr;
};

} // namespace Zelkova
