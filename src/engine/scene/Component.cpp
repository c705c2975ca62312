/*
 * Passes changes to a component's enabled flag and its routines on to the lifecycle, which runs
 * the hooks.
 */
#include "engine/scene/Component.h"

#include "engine/scene/Lifecycle.h"
#include "engine/scene/reflection/TypeBuilder.h"

namespace engine {

void Component::Describe(TypeBuilder<Component>& type) {
    type.Setting("enabled", &Component::_isEnabled);
}

void Component::SetEnabled(bool isEnabled) {
    if (_isEnabled == isEnabled) return;
    _isEnabled = isEnabled;
    Lifecycle::Refresh(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return Lifecycle::StartRoutine(*this, std::move(routine));
}

void Component::StopAllRoutines() {
    // Emptying the member first lets whatever a stop sets off change `_routines` without
    // disturbing this loop.
    for (const RoutineHandle& routine : std::exchange(_routines, {})) {
        routine.Stop();
    }
}

} // namespace engine
