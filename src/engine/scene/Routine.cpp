/*
 * Passes control between the nested routines of one run and notes on the shared `RoutineRun` what
 * the innermost one waits for. A wait leaves a time or a condition there and suspends, and the
 * scheduler later resumes `current`.
 */
#include "engine/scene/Routine.h"

#include "engine/core/Log.h"
#include "engine/scene/RoutineScheduler.h"
#include "engine/scene/Time.h"

namespace engine {
namespace {

/// Whether the routine has to suspend. One that was stopped does, and never wakes.
bool WaitFor(Routine::Coroutine waiting, std::function<bool()> condition) {
    RoutineRun& run = *waiting.promise().run;
    if (run.hasEnded) return true;
    if (condition()) return false;
    run.wakeCondition = std::move(condition);
    return true;
}

} // namespace

std::coroutine_handle<> Routine::ReturnToCaller::await_suspend(Coroutine finished) noexcept {
    const promise_type& promise = finished.promise();
    if (!promise.caller) promise.run->End();
    // An exception in an awaited routine has ended the run too, so its callers are not resumed.
    if (promise.run->hasEnded) return std::noop_coroutine();
    promise.run->current = promise.caller;
    return promise.caller;
}

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& exception) {
        Log::Error("Exception in a routine: {}", exception.what());
    }
    run->End();
}

Routine& Routine::operator=(Routine&& other) noexcept {
    // The old coroutine is destroyed on return, when the new one is already in place. Moving a
    // routine to itself keeps its coroutine.
    const Routine replaced(std::exchange(_coroutine, std::exchange(other._coroutine, {})));
    return *this;
}

Routine::~Routine() {
    if (_coroutine) _coroutine.destroy();
}

std::coroutine_handle<> Routine::await_suspend(Coroutine caller) {
    RoutineRun& run = *caller.promise().run;
    if (run.hasEnded) return std::noop_coroutine();
    _coroutine.promise().run = &run;
    _coroutine.promise().caller = caller;
    run.current = _coroutine;
    return _coroutine;
}

void Seconds::await_suspend(Routine::Coroutine waiting) const {
    // With a duration of 0 this time has already come; the scheduler's frame check is what delays
    // the routine to the next frame.
    waiting.promise().run->wakeTime = Time::Precise() + _duration;
}

bool Until::await_suspend(Routine::Coroutine waiting) {
    return WaitFor(waiting, std::move(_condition));
}

bool RoutineHandle::IsRunning() const {
    const auto run = _run.lock();
    return run && !run->hasEnded;
}

void RoutineHandle::Stop() const {
    if (const auto run = _run.lock()) run->End();
}

bool RoutineHandle::await_suspend(Routine::Coroutine waiting) const {
    // The copied handle is weak, so waiting does not keep the other run alive, and a run that is
    // gone counts as ended.
    return WaitFor(waiting, [handle = *this] { return !handle.IsRunning(); });
}

} // namespace engine
