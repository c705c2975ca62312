#pragma once

#include "engine/scene/Signal.h"
#include "engine/scene/System.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace engine {

/// All that runs: the clock, the systems and through them the scenes. There is one at a time, and
/// it needs no window, GPU or sound card. A test makes its own and so starts from nothing.
class World {
public:
    static constexpr double FrameSeconds = 1.0 / 60.0;

    struct Clock {
        std::int64_t frame = 0;
        double time = 0.0;
        double delta = 0.0;
        std::int64_t physicsSteps = 0;
        bool isInPhysicsStep = false;
        /// Seconds since the start by the wall clock; unset in a scripted run.
        std::function<double()> realTime;
        /// Counted by whoever shows the pictures: a window, or frames handed to a headset.
        std::int64_t picturesShown = 0;
    };

    /// `seed` starts the game's random numbers.
    explicit World(std::uint64_t seed = 0);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current() { return *_current; }

    /// The system of class `T`, made on first use.
    template <class T>
    static T& Get() {
        if (T* const system = Find<T>()) return *system;
        System& made = _current->Add(SlotOf<T>(), std::make_unique<T>());
        made._hasRun = !KeepsBaseRun<T>();
        return static_cast<T&>(made);
    }
    /// The system of class `T` if there is a world and it has one.
    template <class T>
    static T* Find() {
        const std::size_t slot = SlotOf<T>();
        if (!_current || slot >= _current->_slots.size()) return nullptr;
        return static_cast<T*>(_current->_slots[slot]);
    }

    /// Plays one frame.
    void Step(double seconds = FrameSeconds);

    Clock& GetClock() { return _clock; }

    /// Tells the components when the program loses or regains the player's attention.
    void SetPaused(bool isPaused);
    /// Asks whoever runs the frames to stop after this one.
    void RequestQuit() { _isQuitRequested = true; }
    bool IsQuitRequested() const { return _isQuitRequested; }

    /// Raised after each file that is loaded and each component that a scene load has built, for
    /// whoever cannot wait for the frame to end.
    Signal<> LoadingProgressed;
    /// Raised every few milliseconds while a frame waits for other threads' work and every scene
    /// is whole, so that whoever cannot wait for the frame to end may show the scenes as they are.
    Signal<> WorkersBusy;

private:
    template <class T>
    static std::size_t SlotOf() {
        static const std::size_t slot = _slotCount++;
        return slot;
    }

    /// Whether `T` leaves `System::Run` as it is. A `Run` that `T` declares, even where this
    /// cannot see it, counts as one of its own.
    template <class T>
    static constexpr bool KeepsBaseRun() {
        if constexpr (requires { &T::Run; }) {
            return std::is_same_v<decltype(&T::Run), void (System::*)(Phase)>;
        } else {
            return false;
        }
    }

    System& Add(std::size_t slot, std::unique_ptr<System> system);
    void RunSystems(Phase phase);
    void RunPhysicsSteps();

    static inline World* _current = nullptr;
    static inline std::size_t _slotCount = 0;

    Clock _clock;
    /// In the order of their making, which is the order in which they run.
    std::vector<std::unique_ptr<System>> _systems;
    std::vector<System*> _slots;
    bool _isPaused = false;
    bool _isQuitRequested = false;
};

} // namespace engine
