#pragma once

#include "engine/behavior/Task.h"
#include "game/battle/ai/Blackboard.h"
#include "game/battle/units/ISteerable.h"
#include "game/battle/units/Unit.h"
#include "game/battle/units/UnitManifest.h"

namespace Zelkova {

/// A task of a unit's tree. The blackboard and the mover are those on the tree's own object; the
/// unit is the nearest one above it.
class UnitTask : public engine::Task {
protected:
    /// Every override calls this first.
    void OnTaskCreated() override;

    Unit& Self() const { return *_unit; }
    Blackboard& Board() const { return *_blackboard; }
    UnitManifest& Manifest() const { return *_manifest; }
    /// None in a gunner's tree.
    ISteerable* Mover() const { return _steerable; }
    /// Where the unit looks out from.
    engine::Vec3 Eye() const { return Self().AimHigh().Position(); }
    int Enemy() const { return Self().EnemyForceIndex(); }
    /// The nearest point within `reach` that this kind of unit can get to.
    std::optional<engine::Vec3> NearestPassable(engine::Vec3 point, float reach) const;

private:
    engine::Ref<Unit> _unit;
    engine::Ref<Blackboard> _blackboard;
    engine::Ref<UnitManifest> _manifest;
    engine::Ref<ISteerable> _steerable;
};

/// A task that decides afresh, each time its branch is entered, whether there is a target.
class TargetingTask : public UnitTask {
protected:
    void OnTaskEntered() override { Board().Target = nullptr; }
};

} // namespace Zelkova
