/*
 * Looks up the nearest enemy vehicle on each tick and chooses between running at it, firing and
 * giving up. With a vehicle in reach, Approach writes a place abeam of it or behind it as the
 * target position. Once no way is left, the unit turns to the vehicle instead, and a blackboard
 * flag keeps the next MoveToward from sending it off again.
 */
#include "game/battle/ai/CheckCloseAssault.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/battle/units/Soldier.h"
#include "game/battle/units/UnitGroup.h"

namespace Zelkova {

using namespace engine;

namespace {

constexpr float LeaderAssaultDistance = 75.0f;
constexpr float FollowerAssaultDistance = 50.0f;
constexpr float FiringDistance = 30.0f;
/// The cosine of 72.5 degrees: nearer to the vehicle's nose than that, its armour is too thick.
constexpr float FrontalArc = 0.3f;
// Even with the full 6 m offset added, a place is at most 23 m from the vehicle, inside the firing
// distance, before any shift onto the mesh.
constexpr float FlankDistance = 17.0f;
constexpr float MaxOffset = 6.0f;
// Squared metres, so the unit counts as arrived at about 1.4 m.
constexpr float ArrivedSqrDistance = 2.0f;

constexpr float MeshStep = 3.0f;
constexpr float MeshReach = 1.0f;

} // namespace

void CheckCloseAssault::OnTaskCreated() {
    UnitTask::OnTaskCreated();
    _soldier = Object().Find<Soldier>();
    _group = Self().FindAbove<UnitGroup>();
    // Drawn once, so that the man's goal does not jump about from tick to tick. Flattening the
    // random direction gives a length of anything from 0 to 6 m.
    _closeAssaultOffset = Flat(Random().OnUnitSphere() * MaxOffset);
}

TaskResult CheckCloseAssault::OnTaskTick() {
    const auto [target, distance] = Manifest().GetClosestVehicle(Enemy(), Eye());
    // A unit that follows a leader sets out from 50 m, one without a leader from 75 m.
    const float reach = Self().FormationLeader() ? FollowerAssaultDistance : LeaderAssaultDistance;
    if (!target || distance > reach || !Mover()) {
        Equip(false);
        return TaskResult::Failure;
    }

    Board().Target = target;
    if (!Approach(*target)) {
        Mover()->Face(target->AimCenter().Position(), target);
        // Approach may have returned without writing a new position. Without the flag, MoveToward
        // would then send the unit to whatever position was left on the blackboard.
        Board().OverrideMoveComplete = true;
    }
    Equip(true);
    return TaskResult::Success;
}

bool CheckCloseAssault::Approach(const Unit& target) {
    if (IsInFiringPosition(target)) {
        Mover()->Stop();
        return false;
    }

    const Vec3 pos =
        MakeCloseAssaultPosReachable(target, FindCloseAssaultPos(target) + _closeAssaultOffset);
    Board().TargetPosition = pos;
    if (SqrLength(Flat(pos - Self().AimCenter().Position())) <= ArrivedSqrDistance) return false;

    Board().ForceMoveFast = true;
    if (_group) _group->SetFormation(Order::FormationVee);
    return true;
}

void CheckCloseAssault::Equip(bool isEquipped) const {
    if (_soldier) _soldier->SetIsEquippedForCloseAssault(isEquipped);
}

bool CheckCloseAssault::IsInFiringPosition(const Unit& target) const {
    const Vec3 offset = Flat(Self().AimCenter().Position() - target.AimCenter().Position());
    // In the vehicle's own axes, z is the cosine of the angle off its nose: 1 dead ahead, 0 abeam,
    // -1 behind. At 20 m, a unit 60 degrees off the nose (0.5) may not fire yet, and one abeam (0)
    // may.
    return Length(offset) <= FiringDistance &&
           target.Object().DirectionToLocal(Normalized(offset)).z < FrontalArc;
}

Vec3 CheckCloseAssault::FindCloseAssaultPos(const Unit& target) const {
    const SceneObject& center = target.AimCenter();
    const Vec3 right = center.Position() + center.Right() * FlankDistance;
    const Vec3 left = center.Position() - center.Right() * FlankDistance;
    const Vec3 rear = center.Position() - center.Forward() * FlankDistance;

    const Vec3 own = Self().AimCenter().Position();
    const float toRight = SqrDistance(own, right);
    const float toLeft = SqrDistance(own, left);
    const float toRear = SqrDistance(own, rear);
    // Both comparisons are strict, so a unit straight ahead of the nose, equally far from either
    // flank, is sent to the rear.
    if (toRight < std::min(toLeft, toRear)) return OnGround(right);
    if (toLeft < std::min(toRight, toRear)) return OnGround(left);
    return OnGround(rear);
}

// Tries the place itself and then points toward the vehicle. Since WalkToMesh moves `pos` even
// when it fails, the second walk starts where the first ended and heads back to the unit. From 40
// m off it gets 20 steps of 3 m, which is 60 m.
Vec3 CheckCloseAssault::MakeCloseAssaultPosReachable(const Unit& target, Vec3 pos) const {
    const Vec3 own = Object().Position();
    // The second walk is long enough to overshoot the unit.
    if (WalkToMesh(pos, target.AimCenter().Position(), 1.0f / MeshStep) ||
        WalkToMesh(pos, own, 0.5f))
        return pos;

    if (Self().IsDebug())
        Log::Info("Can't find better close assault position - settling for where we are");
    return own;
}

bool CheckCloseAssault::WalkToMesh(Vec3& pos, Vec3 goal, float stepsPerMetre) const {
    const Vec3 step = Normalized(goal - pos) * MeshStep;
    for (int steps = SaturatingInt(Distance(pos, goal) * stepsPerMetre); steps > 0; --steps) {
        if (const std::optional<Vec3> onMesh = NearestPassable(pos, MeshReach)) {
            pos = *onMesh;
            return true;
        }
        // The mesh is sought only 1 m around the point, so each step is set back on the ground; a
        // straight line over a slope would miss it.
        pos = OnGround(pos + step);
    }
    return false;
}

} // namespace Zelkova
