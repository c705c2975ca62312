#pragma once

#include "engine/scene/Component.h"

namespace engine {
class BehaviorTree;
}

namespace Zelkova {

/// Ticks the scene's behaviour trees in turn, one a frame, so that thinking costs the same however
/// many units there are. It stops for good with the player's death or a scene change.
class BehaviorTreeScheduler : public engine::Component {
public:
    void RegisterBehaviorTree(engine::BehaviorTree& tree);
    void UnregisterBehaviorTree(const engine::BehaviorTree& tree);

private:
    void OnCreated() override;
    void OnFirstFrame() override;
    engine::Routine TickTrees();

    std::vector<engine::Ref<engine::BehaviorTree>> _trees;
};

} // namespace Zelkova
