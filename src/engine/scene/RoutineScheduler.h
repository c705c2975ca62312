#pragma once

#include "engine/scene/Routine.h"

#include <cstdint>
#include <vector>

namespace engine {

/// One started routine and what it waits for.
struct RoutineRun {
    Routine routine;
    /// The innermost of the routines that await one another.
    Routine::Coroutine current;
    bool isStepping = false;
    bool hasEnded = false;

    std::int64_t waitingSinceFrame = 0;
    double wakeTime = 0.0;
    std::function<bool()> wakeCondition;

    void End();
};

/// Resumes waiting routines once a frame, in the order in which they began to wait.
class RoutineScheduler {
public:
    /// Runs the first step before it returns. `onStarted` gets the handle before that step.
    RoutineHandle Start(Routine routine, const std::function<void(RoutineHandle)>& onStarted);
    void ResumeDue();
    std::size_t CountWaiting() const { return _waiting.size(); }

private:
    void Step(std::shared_ptr<RoutineRun> run);

    std::vector<std::shared_ptr<RoutineRun>> _waiting;
};

} // namespace engine
