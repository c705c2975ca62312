#pragma once

// The tasks that act on what others have put on the blackboard.

#include "game/battle/ai/UnitTask.h"

namespace Zelkova {

class Gunner;
class Loader;

/// A task that needs a mover. Without one it warns and fails.
class SteeringTask : public UnitTask {
protected:
    /// Runs until the mover faces the point.
    engine::TaskResult Face(engine::Vec3 point, ITarget* target) const;

private:
    void OnTaskEntered() override;
};

/// Turns the unit along `TargetFacing`.
class FaceDirection : public SteeringTask {
    engine::TaskResult OnTaskTick() override;
};

/// Turns the unit toward `Target`. Without a target it stops the unit and fails.
class FaceTarget : public SteeringTask {
    engine::TaskResult OnTaskTick() override;
};

/// Sends the unit off to `TargetPosition`, and does not wait for it to arrive.
class MoveToward : public SteeringTask {
    engine::TaskResult OnTaskTick() override;
};

/// Puts the gun crew onto `Target`, unless the gunner is busy with another.
class ShootTarget : public UnitTask {
    void OnTaskCreated() override;
    engine::TaskResult OnTaskTick() override;
    void LogRefusal() const;

    engine::Ref<Gunner> _gunner;
    engine::Ref<Loader> _loader;
};

} // namespace Zelkova
