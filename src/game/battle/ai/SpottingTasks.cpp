/*
 * Asks the unit manifest for the nearest enemies and turns the answers into task results.
 * EnemyKnown and CheckSpotEnemy put a target on the blackboard and CheckSpotAnyEnemy only a
 * position, while WaitForAmbush writes neither and changes the order instead.
 */
#include "game/battle/ai/SpottingTasks.h"

#include "engine/core/Random.h"
#include "game/battle/units/Soldier.h"
#include "game/battle/units/UnitGroup.h"

namespace Zelkova {

using namespace engine;

namespace {

constexpr float AverageSpotPeriod = 5.0f;
/// To a tank's gunner and to its driver, a vehicle seems this much nearer than it is.
constexpr float GunnerVehicleFactor = 0.1f;
constexpr float DriverVehicleFactor = 0.25f;

constexpr float BoundingOverwatchInterleavePeriod = 10.0f;
/// A soldier does not stop for a tank farther off than this.
constexpr float SoldierTankRange = 75.0f;

constexpr float VehicleTriggerDistanceWithoutLos = 50.0f;
constexpr float AmbushSightRange = 500.0f;

} // namespace

TaskResult EnemyKnown::OnTaskTick() {
    if (Time::Now() > _nextSpotTime) {
        // The next look comes 3.5 to 6.5 seconds later, so units that start together drift apart.
        // Until then the last result is repeated.
        _nextSpotTime = Time::Now() + AverageSpotPeriod * Random().Range(0.7f, 1.3f);
        _status = Spot() ? TaskResult::Success : TaskResult::Running;
    }
    return _status;
}

bool EnemyKnown::Spot() const {
    // With the gunner's factor of 0.1, a vehicle 400 m away counts as 40 m and is preferred to a
    // soldier at 50 m.
    const float factor = Self().PrioritizeVehicleTargets() ? GunnerVehicleFactor : 1.0f;
    Unit* const enemy = Manifest().GetClosestInLineOfSight(Enemy(), Eye(), false, factor).unit;
    // A look that finds nobody leaves the previous target in place.
    if (enemy) Board().Target = enemy;
    return enemy != nullptr;
}

void CheckSpotEnemy::OnTaskCreated() {
    UnitTask::OnTaskCreated();
    _isSoldier = Object().Find<Soldier>() != nullptr;
    _boundingOverwatchTimeOffset = Random().Range(0.0f, BoundingOverwatchInterleavePeriod);
}

bool CheckSpotEnemy::IsBounding() const {
    // The cycle lasts 20 seconds, and the first half is the bounding one. With an offset of 4, a
    // soldier is bounding at time 3 (phase 7), not at time 8 (phase 12), and again at time 17
    // (phase 1). The random offset keeps soldiers from all switching together.
    const float phase = Repeat(Time::Now() + _boundingOverwatchTimeOffset,
                               2.0f * BoundingOverwatchInterleavePeriod);
    return _isSoldier && phase <= BoundingOverwatchInterleavePeriod;
}

TaskResult CheckSpotEnemy::OnTaskTick() {
    if (Self().CurrentOrder() == Order::SecureObjectiveBullish) return TaskResult::Failure;

    const float factor = Self().PrioritizeVehicleTargets() ? DriverVehicleFactor : 1.0f;
    const float range = Self().PreferredEngagementRange();
    // A bounding soldier uses the narrower search, so an enemy that only the wider one returns
    // does not stop him during that half.
    const auto [enemy, distance] =
        IsBounding() ? Manifest().GetClosestUnfortifiedInLineOfSight(Enemy(), Eye(), factor, range)
                     : Manifest().GetClosestInLineOfSight(Enemy(), Eye(), false, factor, range);
    if (!enemy || distance > range) return TaskResult::Failure;
    if (_isSoldier && enemy->Classification() == TargetClassification::Tank &&
        distance > SoldierTankRange) {
        return TaskResult::Failure;
    }

    Board().Target = enemy;
    return TaskResult::Success;
}

TaskResult CheckSpotAnyEnemy::OnTaskTick() {
    const Unit* enemy = Manifest().GetClosestInLineOfSight(Enemy(), Eye()).unit;
    // The fallback needs no line of sight, so the unit can head for a vehicle it cannot see.
    if (!enemy) enemy = Manifest().GetClosestVehicle(Enemy(), Eye()).unit;
    if (!enemy) return TaskResult::Failure;

    Board().TargetPosition = enemy->Object().Position();
    return TaskResult::Success;
}

void WaitForAmbush::OnTaskCreated() {
    UnitTask::OnTaskCreated();
    _group = Object().FindAbove<UnitGroup>();
}

TaskResult WaitForAmbush::OnTaskTick() {
    if (!IsSprung()) {
        const Order order = Self().CurrentOrder();
        const bool isWaiting = order == Order::Ambush || order == Order::HoldPosition;
        // Running holds the tree at this task while the unit lies in wait. Any other order fails
        // it at once.
        return isWaiting ? TaskResult::Running : TaskResult::Failure;
    }

    if (_group) {
        // The whole group changes its order, so one member's sighting springs the ambush for all
        // of them.
        _group->SetCurrentOrder(_group->FallbackOrder());
    } else {
        Self().SetCurrentOrder(Order::HoldPosition);
    }
    // Fails even when the ambush is sprung: what follows is decided by the new order, not by this
    // result.
    return TaskResult::Failure;
}

bool WaitForAmbush::IsSprung() const {
    const UnitManifest::Found seen = Manifest().GetClosestInLineOfSight(Enemy(), Eye());
    // A group that will go hunting reacts to any enemy in sight, however far away.
    if (_group && _group->FallbackOrder() == Order::Hunt) return seen.unit != nullptr;
    // Here the unit is not tested, only the distance, so a search that finds nobody has to report
    // a distance beyond these limits. A vehicle nearer than 50 m springs the ambush even unseen.
    return seen.distance <= AmbushSightRange ||
           Manifest().GetClosestVehicle(Enemy(), Eye()).distance < VehicleTriggerDistanceWithoutLos;
}

} // namespace Zelkova
