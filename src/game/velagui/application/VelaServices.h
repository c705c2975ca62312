#pragma once

#include "engine/scene/Component.h"

namespace Zelkova {

class Segue;
class ViewModel;

/// Shows and hides the view models that ask for managed activation.
class IActivator {
public:
    virtual ~IActivator() = default;
    virtual void RegisterViewModel(ViewModel& viewModel) = 0;
    virtual void UnregisterViewModel(ViewModel& viewModel) = 0;
};

/// Shows short notices.
class IToaster {
public:
    virtual ~IToaster() = default;
    virtual void ShowToast(const std::string& text) = 0;
};

/// Queues segues and starts each once it and both of its ends are free.
class ISegueManager {
public:
    virtual ~ISegueManager() = default;
    /// `from` goes out and `to` comes in; either may be none.
    virtual void Segue(Zelkova::Segue& segue, ViewModel* from, ViewModel* to, bool reverseEdge) = 0;
};

/// The mouse, or without one a single finger.
class IVelaInput {
public:
    virtual ~IVelaInput() = default;
    virtual bool IsPointerDown() const = 0;
    /// In screen pixels.
    virtual engine::Vec2 PointerPos() = 0;
};

/// What the application object offers.
class IVelaApplication {
public:
    virtual ~IVelaApplication() = default;
    virtual IActivator& Activator() = 0;
    virtual IToaster& Toaster() = 0;
    virtual ISegueManager& SegueManager() = 0;
    virtual IVelaInput& Input() = 0;
    /// Makes sure that the services exist.
    virtual void Init() = 0;
    virtual engine::RoutineHandle StartApplicationRoutine(engine::Routine work) = 0;
};

} // namespace Zelkova
