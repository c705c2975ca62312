/*
 * Steps each run from one wait to the next. A run that is still going after its step joins the end
 * of the waiting list, and ResumeDue() takes it out again when its time or condition allows.
 */
#include "engine/scene/RoutineScheduler.h"

#include "engine/core/Log.h"
#include "engine/scene/Time.h"

namespace engine {
namespace {

/// Eighteen frames must count as 0.3 s, although the float 0.3 is a little more.
constexpr double WakeTolerance = 1e-5;

bool IsDue(RoutineRun& run) {
    if (run.waitingSinceFrame == Time::Frame()) return false;
    if (!run.wakeCondition) return Time::Precise() + WakeTolerance >= run.wakeTime;
    try {
        return run.wakeCondition();
    } catch (const std::exception& exception) {
        Log::Error("Exception in a routine's condition: {}", exception.what());
        run.End();
        return false;
    }
}

} // namespace

void RoutineRun::End() {
    hasEnded = true;
    // A coroutine cannot be destroyed while it runs. During a step only the flag is set, and
    // Step() calls this again afterwards.
    if (!isStepping) routine = {};
}

RoutineHandle RoutineScheduler::Start(Routine routine,
                                      const std::function<void(RoutineHandle)>& onStarted) {
    if (!routine._coroutine) return {};
    const auto run = std::make_shared<RoutineRun>();
    run->current = routine._coroutine;
    run->current.promise().run = run.get();
    run->routine = std::move(routine);

    const RoutineHandle handle(run);
    onStarted(handle);
    Step(run);
    return handle;
}

void RoutineScheduler::ResumeDue() {
    // By index, because steps append to the list.
    for (std::size_t index = 0, count = _waiting.size(); index < count; ++index) {
        RoutineRun& run = *_waiting[index];
        // Testing the condition may itself end the run, hence the second check. The move leaves a
        // null entry, which is erased below.
        if (!run.hasEnded && IsDue(run) && !run.hasEnded) Step(std::move(_waiting[index]));
    }
    std::erase_if(_waiting, [](const auto& run) { return !run || run->hasEnded; });
}

void RoutineScheduler::Step(std::shared_ptr<RoutineRun> run) {
    // A leftover condition would take precedence over the time of a following `Seconds`.
    run->wakeCondition = nullptr;
    run->isStepping = true;
    run->current.resume();
    run->isStepping = false;

    if (run->hasEnded) return run->End();
    run->waitingSinceFrame = Time::Frame();
    _waiting.push_back(std::move(run));
}

} // namespace engine
