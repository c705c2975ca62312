/*
 * Implements the service interfaces with empty bodies and fixed answers, so that code which asks
 * an application for its services gets valid objects without any effect. The application holds its
 * stubs by value, so the references it hands out last as long as it does and need no Init
 * beforehand.
 */
#pragma once

#include "game/velagui/application/VelaServices.h"

namespace Zelkova {

class StubActivator : public IActivator {
public:
    void RegisterViewModel(ViewModel&) override {}
    void UnregisterViewModel(ViewModel&) override {}
};

class StubToaster : public IToaster {
public:
    void ShowToast(const std::string&) override {}
};

class StubSegueManager : public ISegueManager {
public:
    void Segue(Zelkova::Segue&, ViewModel*, ViewModel*, bool) override {}
};

class StubVelaInput : public IVelaInput {
public:
    bool IsPointerDown() const override { return false; }
    engine::Vec2 PointerPos() override { return {}; }
};

/// An application whose services do nothing and which runs no routine.
class StubVelaApplication : public IVelaApplication {
public:
    IActivator& Activator() override { return _activator; }
    IToaster& Toaster() override { return _toaster; }
    ISegueManager& SegueManager() override { return _segueManager; }
    IVelaInput& Input() override { return _input; }
    void Init() override {}
    // The routine is passed to nothing that would run it, and the caller gets a default handle.
    engine::RoutineHandle StartApplicationRoutine(engine::Routine) override { return {}; }

private:
    StubActivator _activator;
    StubToaster _toaster;
    StubSegueManager _segueManager;
    StubVelaInput _input;
};

} // namespace Zelkova
