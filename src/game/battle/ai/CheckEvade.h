#pragma once

#include "game/battle/ai/UnitTask.h"

namespace Zelkova {

/// Succeeds while an enemy vehicle can see the unit and there is a place nearby where none can. It
/// makes that place the target position.
class CheckEvade : public TargetingTask {
    engine::TaskResult OnTaskTick() override;

    bool IsPositionSafe(engine::Vec3 pos);
    std::optional<engine::Vec3> FindSafePosition(float radius);
    void Stop();

    std::optional<engine::Vec3> _safePosition;
    /// The enemy vehicle that last saw the unit or a place weighed for it, which is likely to
    /// see the next.
    engine::Ref<Unit> _seer;
};

} // namespace Zelkova
