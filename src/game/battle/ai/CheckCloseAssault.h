#pragma once

#include "game/battle/ai/UnitTask.h"

namespace Zelkova {

class Soldier;
class UnitGroup;

/// Succeeds while an enemy vehicle is near. It sends the unit running for that vehicle's flank or
/// rear with its close-assault weapon out, and once it is there, halts it and turns it to fire.
class CheckCloseAssault : public TargetingTask {
    void OnTaskCreated() override;
    engine::TaskResult OnTaskTick() override;

    /// Returns whether there is any way left to go.
    bool Approach(const Unit& target);
    void Equip(bool isEquipped) const;
    bool IsInFiringPosition(const Unit& target) const;
    engine::Vec3 FindCloseAssaultPos(const Unit& target) const;
    engine::Vec3 MakeCloseAssaultPosReachable(const Unit& target, engine::Vec3 pos) const;
    /// Steps `pos` toward `goal` until it is on the navigation mesh; returns whether it got there.
    bool WalkToMesh(engine::Vec3& pos, engine::Vec3 goal, float stepsPerMetre) const;

    engine::Ref<Soldier> _soldier;
    engine::Ref<UnitGroup> _group;
    /// Keeps the men of a squad from all making for the same spot.
    engine::Vec3 _closeAssaultOffset{};
};

} // namespace Zelkova
