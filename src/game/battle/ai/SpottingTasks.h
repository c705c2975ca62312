#pragma once

#include "game/battle/ai/UnitTask.h"

namespace Zelkova {

class UnitGroup;

/// A gunner's slow look-out for a target. It never fails: it runs until it has seen something.
class EnemyKnown : public UnitTask {
    engine::TaskResult OnTaskTick() override;
    bool Spot() const;

    engine::TaskResult _status = engine::TaskResult::Running;
    float _nextSpotTime = 0.0f;
};

/// Finds a target in sight and within the unit's engagement range. Half of the time a soldier
/// overlooks dug-in enemies and so presses on, each soldier in his own rhythm.
class CheckSpotEnemy : public TargetingTask {
    void OnTaskCreated() override;
    engine::TaskResult OnTaskTick() override;
    bool IsBounding() const;

    bool _isSoldier = false;
    float _boundingOverwatchTimeOffset = 0.0f;
};

/// Finds a place to hunt at: the nearest enemy in sight, or else the nearest enemy vehicle.
class CheckSpotAnyEnemy : public TargetingTask {
    engine::TaskResult OnTaskTick() override;
};

/// Runs while the unit lies in wait. An enemy springs the ambush, which gives the squad its
/// fallback order. It never succeeds.
class WaitForAmbush : public UnitTask {
    void OnTaskCreated() override;
    engine::TaskResult OnTaskTick() override;
    bool IsSprung() const;

    engine::Ref<UnitGroup> _group;
};

} // namespace Zelkova
