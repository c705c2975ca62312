/*
 * Advances the clock and drives scenes, component hooks and systems through one frame in a fixed
 * order. Physics runs inside the frame in steps of constant length, as many as the clock has made
 * due. Systems are kept twice: by order of making, for running and for destruction in reverse, and
 * by slot, for look-up. The time functions read the current world's clock and answer differently
 * inside a physics step.
 */
#include "engine/scene/World.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/content/Assets.h"

#include <chrono>

namespace engine {
namespace {

/// `Time::FixedDelta` without a float's rounding, which would add up over the steps.
constexpr double StepSeconds = 0.02;

// Multiplied from the count rather than summed, so 50 steps give 1 second without gathered error.
double StepTime(const World::Clock& clock) {
    return static_cast<double>(clock.physicsSteps) * StepSeconds;
}

} // namespace

World::World(std::uint64_t seed) {
    if (_current) throw std::logic_error("There is a world already");
    // Must come before the first `Get`, which adds new systems through this pointer.
    _current = this;
    Random() = RandomSource(seed);
    Get<Lifecycle>();
}

World::~World() {
    Lifecycle::AnnounceQuit();
    Get<SceneManager>().UnloadEverything();
    Get<Lifecycle>().RunDestruction();
    Assets::ReleaseUnused();

    while (!_systems.empty()) {
        const std::unique_ptr<System> last = std::move(_systems.back());
        _systems.pop_back();
        // The slot is cleared before `last` goes out of scope, so a system's destructor can no
        // longer find the system itself, but still finds those made before it.
        std::ranges::replace(_slots, last.get(), nullptr);
    }
    _current = nullptr;
}

void World::Step(double seconds) {
    ++_clock.frame;
    _clock.time += seconds;
    _clock.delta = seconds;

    Lifecycle& lifecycle = Get<Lifecycle>();
    Get<SceneManager>().AdvanceLoads();
    RunSystems(Phase::Input);
    lifecycle.RunFirstFrames();
    RunPhysicsSteps();
    RunSystems(Phase::ServiceReplies);
    RunSystems(Phase::UiEvents);
    lifecycle.RunFrame();
    lifecycle.RunRoutines();
    RunSystems(Phase::AfterRoutines);
    lifecycle.RunLateFrame();
    lifecycle.RunFirstFrames();
    lifecycle.RunDestruction();
    // For whatever the destruction made, since nothing is drawn before its first frame.
    lifecycle.RunFirstFrames();
    RunSystems(Phase::Presentation);
    RunSystems(Phase::EndOfFrame);
}

void World::SetPaused(bool isPaused) {
    if (std::exchange(_isPaused, isPaused) != isPaused) Lifecycle::AnnouncePause(isPaused);
}

System& World::Add(std::size_t slot, std::unique_ptr<System> system) {
    // Slot numbers are shared by all worlds and only grow, so this never cuts off a filled slot;
    // those not yet made here stay null.
    _slots.resize(_slotCount);
    _slots[slot] = system.get();
    return *_systems.emplace_back(std::move(system));
}

void World::RunSystems(Phase phase) {
    using Wall = std::chrono::steady_clock;
    Wall::time_point start = Wall::now();
    // By index, because a system may bring others into being.
    for (std::size_t index = 0; index < _systems.size(); ++index) {
        // The system stays where it is even if `_systems` grows during its run; one added
        // meanwhile still runs in this phase.
        System& system = *_systems[index];
        if (!system._hasRun) continue;
        try {
            system.Run(phase);
        } catch (const std::exception& exception) {
            Log::Error("Exception in {}: {}", ClassName(typeid(system)), exception.what());
        }
        const Wall::time_point end = Wall::now();
        system._busySeconds += std::chrono::duration<double>(end - start).count();
        start = end;
    }
}

void World::RunPhysicsSteps() {
    constexpr double Rounding = 1e-7;
    Lifecycle& lifecycle = Get<Lifecycle>();
    // With frames of 1/60 s the first has no step, since 0.02 is past 0.0167, and the second has
    // one. The tolerance lets the fifth step fall in the sixth frame even if the summed time is a
    // hair below 0.1.
    while (StepTime(_clock) + StepSeconds <= _clock.time + Rounding) {
        lifecycle.RunFirstFrames();
        // Counted before the hooks run, so the first step sees the time 0.02, not 0.
        ++_clock.physicsSteps;
        _clock.isInPhysicsStep = true;
        lifecycle.RunPhysicsStep();
        RunSystems(Phase::PhysicsStep);
        _clock.isInPhysicsStep = false;
    }
}

namespace Time {

float Now() {
    return static_cast<float>(Precise());
}

double Precise() {
    const World::Clock& clock = World::Current().GetClock();
    return clock.isInPhysicsStep ? StepTime(clock) : clock.time;
}

float Delta() {
    const World::Clock& clock = World::Current().GetClock();
    return clock.isInPhysicsStep ? FixedDelta : static_cast<float>(clock.delta);
}

std::int64_t Frame() {
    return World::Current().GetClock().frame;
}

float StepFraction() {
    const World::Clock& clock = World::Current().GetClock();
    // At 0.0333 s with one step done this gives about 0.67. The clamp also catches a step taken
    // slightly early by the tolerance, which would make the fraction negative.
    return Clamp01(static_cast<float>((clock.time - StepTime(clock)) / StepSeconds));
}

float Real() {
    const World::Clock& clock = World::Current().GetClock();
    return static_cast<float>(clock.realTime ? clock.realTime() : clock.time);
}

std::int64_t PicturesShown() {
    const World::Clock& clock = World::Current().GetClock();
    return clock.realTime ? clock.picturesShown : clock.frame;
}

} // namespace Time
} // namespace engine
