#pragma once

#include "game/velagui/application/VelaServices.h"

namespace Zelkova {

/// The one application object of the interface. It is made on first use and kept across scene
/// loads, owns the framework's services, and hosts the routines that must outlive their starter.
class VelaApplication : public engine::Component, public IVelaApplication {
public:
    static VelaApplication& Instance();
    /// Whether there is one; asking makes none.
    static bool IsActive() { return _instance != nullptr; }
    /// Frees unused assets in the next frame.
    static void ScheduleUnloadResources();

    IActivator& Activator() override { return *_activator; }
    IToaster& Toaster() override { return *_toaster; }
    ISegueManager& SegueManager() override { return *_segueManager; }
    IVelaInput& Input() override { return *_input; }
    void Init() override;
    /// The routine outlives scenes, so after every wait it must check that what it touches, its
    /// own `this` included, still exists.
    engine::RoutineHandle StartApplicationRoutine(engine::Routine work) override {
        return StartRoutine(std::move(work));
    }

private:
    void OnCreated() override;
    void OnDestroyed() override { _instance = nullptr; }

    static inline engine::Ref<VelaApplication> _instance;

    engine::Ref<IActivator> _activator;
    engine::Ref<IToaster> _toaster;
    engine::Ref<ISegueManager> _segueManager;
    engine::Ref<IVelaInput> _input;
    bool _isInitialized = false;
};

} // namespace Zelkova
