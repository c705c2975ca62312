#pragma once

#include "engine/scene/Routine.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"

#include <bitset>

namespace engine {

/// A piece of behaviour or data on a `SceneObject`. It acts in the hooks that it overrides, which
/// run in this order:
///
///  - `OnCreated`: once, when its object is first active, whether or not the component is enabled.
///    Settings have been read by then; a constructor sees only the defaults.
///  - `OnActivated`: each time it becomes both enabled and on an active object.
///  - `OnFirstFrame`: once, later than the call that activated it but before any per-frame hook
///    or drawing, so that whoever made it can set it up in between.
///  - `OnPhysicsStep`, `OnFrame`, `OnLateFrame`: while activated.
///  - `OnDeactivated`: each time it stops being activated, also on the way to destruction.
///  - `OnDestroyed`: once, if it was created.
///
/// A hook may destroy anything, its own component included. An exception that leaves a hook is
/// logged and play goes on.
class Component : public Reflected, public ComponentFinder<Component> {
public:
    static void Describe(TypeBuilder<Component>& type);

    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    SceneObject& Object() const { return *_object; }

    bool IsEnabled() const { return _isEnabled; }
    void SetEnabled(bool isEnabled);
    bool IsActiveAndEnabled() const { return _isEnabled && _object->IsActiveInHierarchy(); }
    bool IsBeingDestroyed() const { return _isDoomed || _isDying || _object->IsBeingDestroyed(); }

    /// Runs the routine's first step before returning. The routine ends for good when this
    /// component is destroyed or its object deactivated, but not when the component is disabled.
    /// On an inactive object it does not start.
    RoutineHandle StartRoutine(Routine routine);
    void StopAllRoutines();

protected:
    virtual void OnCreated() {}
    virtual void OnActivated() {}
    virtual void OnFirstFrame() {}
    virtual void OnDeactivated() {}
    virtual void OnDestroyed() {}
    virtual void OnPauseChanged(bool /*isPaused*/) {}
    virtual void OnQuitting() {}
    /// Its object or an ancestor got another parent.
    virtual void OnParentChanged() {}
    /// Its object gained, lost or reordered children.
    virtual void OnChildrenChanged() {}

private:
    friend class ComponentFinder<Component>;
    friend class Lifecycle;

    enum FrameHook { PhysicsStepHook, FrameStepHook, LateFrameHook, FrameHookCount };

    // Reaching one of these defaults shows that the class does not override it, which takes the
    // component off that hook's list for good.
    virtual void OnPhysicsStep() { _unusedHooks.set(PhysicsStepHook); }
    virtual void OnFrame() { _unusedHooks.set(FrameStepHook); }
    virtual void OnLateFrame() { _unusedHooks.set(LateFrameHook); }

    const SceneObject& SearchStart() const { return *_object; }

    SceneObject* _object = nullptr;
    bool _isEnabled = true;
    bool _isCreated = false;
    bool _isActivated = false;
    bool _hadFirstFrame = false;
    bool _isDoomed = false;
    bool _isDying = false;
    std::bitset<FrameHookCount> _unusedHooks;
    std::bitset<FrameHookCount> _listedHooks;
    std::vector<RoutineHandle> _routines;
};

/// As for objects: at the end of the frame, or before returning.
void Destroy(Component& component);
void DestroyNow(Component& component);

} // namespace engine
