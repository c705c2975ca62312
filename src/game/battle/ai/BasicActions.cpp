/*
 * Turns blackboard entries into commands for the unit's mover and gun crew. Other tasks write the
 * target, place or facing first; these read them on each tick. Turning stays Running until the
 * mover reports that it faces the point, whereas moving and shooting are handed over and succeed
 * at once.
 */
#include "game/battle/ai/BasicActions.h"

#include "engine/core/Log.h"
#include "game/battle/vehicles/Gunner.h"
#include "game/battle/vehicles/Loader.h"

namespace Zelkova {

using namespace engine;

namespace {

// TargetFacing is a direction but Face takes a point, so the point is put this far along it.
constexpr float FacingDistance = 10.0f;

} // namespace

void SteeringTask::OnTaskEntered() {
    if (!Mover()) Log::Warning("{} behavior has no steerable to drive!", ClassName(typeid(*this)));
}

TaskResult SteeringTask::Face(Vec3 point, ITarget* target) const {
    if (!Mover()) return TaskResult::Failure;
    return Mover()->Face(point, target) ? TaskResult::Success : TaskResult::Running;
}

TaskResult FaceDirection::OnTaskTick() {
    return Face(Self().Object().Position() + Board().TargetFacing * FacingDistance, nullptr);
}

TaskResult FaceTarget::OnTaskTick() {
    if (ITarget* const target = Board().Target) return Face(target->AimCenter().Position(), target);
    if (Mover()) Mover()->Stop();
    return TaskResult::Failure;
}

TaskResult MoveToward::OnTaskTick() {
    // CheckCloseAssault raises this flag once its unit is in place. Reading it also clears it, so
    // it holds back a single move.
    if (std::exchange(Board().OverrideMoveComplete, false)) return TaskResult::Success;
    if (!Mover() || IsZero(Board().TargetPosition)) return TaskResult::Failure;
    Mover()->SetForceMoveFast(Board().ForceMoveFast);
    Mover()->MoveTo(Board().TargetPosition);
    return TaskResult::Success;
}

void ShootTarget::OnTaskCreated() {
    UnitTask::OnTaskCreated();
    _gunner = Object().Find<Gunner>();
    _loader = Self().FindBelow<Loader>();
}

TaskResult ShootTarget::OnTaskTick() {
    ITarget* const target = Board().Target;
    const ITarget* const engaged = _gunner ? _gunner->EngagedTarget() : nullptr;
    // A gunner already on this same target passes, so repeated ticks renew the engagement. Only a
    // different engaged target makes the task refuse.
    if (!target || !_gunner || (engaged && engaged != target)) {
        if (Self().IsDebug()) LogRefusal();
        return TaskResult::Failure;
    }

    // A loader is optional: without one the gunner is still given the target.
    if (_loader) _loader->LoadForTarget(target);
    _gunner->EngageTarget(target);
    return TaskResult::Success;
}

void ShootTarget::LogRefusal() const {
    if (!Board().Target) {
        Log::Info("ShootTarget Action: No target");
    } else if (!_gunner) {
        Log::Info("ShootTarget Action: No gunner");
    } else {
        Log::Info("ShootTarget Action: Other target");
        Log::Info("ShootTarget Action: Other target is {}", Board().Target->TargetObject().Name());
    }
}

} // namespace Zelkova
