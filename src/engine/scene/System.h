#pragma once

#include "engine/scene/Ref.h"

namespace engine {

/// The points of a frame at which systems run, in their order. The components' hooks fall between.
enum class Phase {
    /// Devices settle what was pressed and released in this frame.
    Input,
    /// Follows the components' `OnPhysicsStep`; as often as steps are due, perhaps not at all.
    PhysicsStep,
    /// Replies from the network are handed out.
    ServiceReplies,
    /// Pointer events reach the interface. `OnFrame` and the routines follow.
    UiEvents,
    /// Navigation and animation. `OnLateFrame` follows.
    AfterRoutines,
    /// After the destruction of objects, when poses are final: layout, particles, sound.
    Presentation,
    /// Stores write themselves out. Drawing follows.
    EndOfFrame,
};

/// Engine state that lasts as long as the `World`, across scenes. `World::Get` makes each system
/// when it is first asked for. Every component is destroyed before any system is.
class System : public Tracked {
public:
    virtual void Run(Phase /*phase*/) {}

    /// The wall-clock time spent in `Run` so far, for statistics.
    double BusySeconds() const { return _busySeconds; }

private:
    friend class World;

    double _busySeconds = 0.0;
    /// False for a system that keeps the base's `Run`, which does nothing: the world then neither
    /// calls nor times it, and its busy time stays nothing.
    bool _hasRun = true;
};

} // namespace engine
