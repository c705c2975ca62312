#pragma once

#include "game/battle/ai/UnitTask.h"

namespace Zelkova {

class VictoryLocation;

/// Makes a free spot near the victory location the target position. Fails without a location.
class ChooseVictoryLocation : public UnitTask {
    engine::TaskResult OnTaskTick() override;
    /// It keeps a spot until somebody else stands there.
    engine::Vec3 FindVictoryDestination();

    engine::Ref<VictoryLocation> _chosenVictoryLocation;
    /// Zero before the first decision.
    engine::Vec3 _foundVictoryDestination{};
    float _previousFoundVictoryLocationTime = 0.0f;
};

} // namespace Zelkova
