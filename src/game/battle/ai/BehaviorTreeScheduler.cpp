/*
 * Runs a single coroutine that walks the registered trees and gives up the frame after each one,
 * for as long as the battle is on.
 */
#include "game/battle/ai/BehaviorTreeScheduler.h"

#include "engine/behavior/BehaviorTree.h"
#include "engine/scene/Services.h"
#include "game/scenario/ScenarioState.h"

namespace Zelkova {

using namespace engine;

void BehaviorTreeScheduler::OnCreated() {
    Services::Register(this);
}

void BehaviorTreeScheduler::OnFirstFrame() {
    StartRoutine(TickTrees());
}

void BehaviorTreeScheduler::RegisterBehaviorTree(BehaviorTree& tree) {
    // A tree entered twice would be ticked twice a round.
    if (std::find(_trees.begin(), _trees.end(), &tree) == _trees.end()) _trees.emplace_back(&tree);
}

void BehaviorTreeScheduler::UnregisterBehaviorTree(const BehaviorTree& tree) {
    std::erase(_trees, &tree);
}

Routine BehaviorTreeScheduler::TickTrees() {
    co_await NextFrame();
    while (ScenarioState::IsBattleOn()) {
        // By index, because the list may change between frames.
        for (std::size_t index = 0; index < _trees.size(); ++index) {
            // A slot whose tree no longer exists is skipped but still uses up its frame.
            if (BehaviorTree* const tree = _trees[index]) tree->Tick();
            co_await NextFrame();
        }
        // Without this wait an empty list would loop forever inside one frame. It also makes a
        // round of 10 trees last 11 frames.
        co_await NextFrame();
    }
}

} // namespace Zelkova
