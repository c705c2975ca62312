#pragma once

#include "game/battle/ai/UnitTask.h"

namespace Zelkova {

/// Works out a follower's place, which lies ahead of where its leader will shortly be. It succeeds
/// while the follower should move there and fails while it may stand.
class MaintainFormation : public UnitTask {
protected:
    /// A slot's place to the leader's right (x) and ahead of him (y), in metres.
    virtual engine::Vec2 SlotOffset(int ordinal) const = 0;

    float Spacing() const;
    /// Slots go to the left and the right in turn, each a half spacing farther out than the last.
    float WingOffset(int ordinal) const;

private:
    void OnTaskEntered() override;
    engine::TaskResult OnTaskTick() override;

    engine::Vec3 GetDesiredPosition(int ordinal) const;
    engine::Vec3 GetDesiredFacing() const;
    engine::Vec3 WithinReach(engine::Vec3 place) const;
    std::optional<int> FindClosestAvailableOrdinal() const;

    engine::Ref<Unit> _leader;
    bool _hasReachedPosition = false;
};

class MaintainColumnFormation : public MaintainFormation {
    engine::Vec2 SlotOffset(int ordinal) const override;
};

class MaintainLineFormation : public MaintainFormation {
    engine::Vec2 SlotOffset(int ordinal) const override;
};

class MaintainVeeFormation : public MaintainFormation {
    engine::Vec2 SlotOffset(int ordinal) const override;
};

} // namespace Zelkova
