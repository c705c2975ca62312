#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/RoutineScheduler.h"
#include "engine/scene/System.h"

#include <array>

namespace engine {

/// The one place that calls components' hooks, and so decides when they run. For the scene
/// library's own use.
class Lifecycle : public System {
public:
    // Changes to the hierarchy

    /// These run the hooks that the newcomer is due, unless `parent` or `object` is not live.
    static SceneObject& Attach(SceneObject& parent, std::unique_ptr<SceneObject> object);
    static Component& Attach(SceneObject& object, std::unique_ptr<Component> component);
    /// Makes the objects of a scene live and runs their hooks.
    static void BringToLife(SceneObject& stage);

    /// Runs the hooks that bring components into line with their flags.
    static void Refresh(SceneObject& root);
    static void Refresh(Component& component);
    static void AnnounceNewParent(SceneObject& root);
    static void AnnounceNewChildren(SceneObject& parent);
    static RoutineHandle StartRoutine(Component& host, Routine routine);

    void Doom(SceneObject& object, float delay);
    void Doom(Component& component);
    void DestroyNow(SceneObject& object);
    void DestroyNow(Component& component);

    // The frame

    void RunFirstFrames();
    void RunPhysicsStep() { RunHook(Component::PhysicsStepHook, &Component::OnPhysicsStep); }
    void RunFrame() { RunHook(Component::FrameStepHook, &Component::OnFrame); }
    void RunRoutines() { _routines.ResumeDue(); }
    void RunLateFrame() { RunHook(Component::LateFrameHook, &Component::OnLateFrame); }
    /// Destroys what is due and frees the memory of all that was destroyed in this frame.
    void RunDestruction();

    static void AnnouncePause(bool isPaused);
    static void AnnounceQuit();

    // For statistics

    std::size_t CountWaitingRoutines() const { return _routines.CountWaiting(); }
    /// Entries in the lists of the frame hooks and of those awaiting their first frame.
    std::size_t CountListedHooks() const;

private:
    struct DelayedDoom {
        Ref<SceneObject> object;
        double time;
    };

    static bool CanRun(const Component& component);
    static void Create(Component& component);
    static void Retire(Component& component);
    void Enlist(Component& component);
    void RunHook(Component::FrameHook hook, void (Component::*method)());

    RoutineScheduler _routines;
    std::vector<Ref<Component>> _awaitingFirstFrame;
    std::array<std::vector<Ref<Component>>, Component::FrameHookCount> _hookLists;

    std::vector<DelayedDoom> _delayedDooms;
    std::vector<Ref<SceneObject>> _doomedObjects;
    std::vector<Ref<Component>> _doomedComponents;
    /// Destroyed, but perhaps still on the call stack.
    std::vector<std::unique_ptr<Reflected>> _remains;
};

} // namespace engine
