#pragma once

#include "game/battle/ai/UnitTask.h"

namespace Zelkova {

/// Succeeds while an enemy vehicle can see the unit and there is a place nearby where none can. It
/// makes that place the target position.
class CheckEvade : public TargetingTask {
    engine::TaskResult OnTaskTick() override;

    bool IsPositionSafe(engine::Vec3 pos) const;
    std::optional<engine::Vec3> FindSafePosition(float radius) const;
    void Stop();

    std::optional<engine::Vec3> _safePosition;
};

} // namespace Zelkova
