#pragma once

#include "engine/behavior/BehaviorPlan.h"
#include "engine/behavior/Task.h"
#include "engine/scene/Component.h"

#include <optional>

namespace engine {

class TypeRegistry;

/// Runs a `BehaviorPlan` for its object, only when asked. Every tick walks from the root, so an
/// earlier branch takes over from a task that was left running.
class BehaviorTree : public Component {
public:
    static void Describe(TypeBuilder<BehaviorTree>& type);

    /// Does nothing while it is disabled or its object inactive.
    TaskResult Tick();

private:
    struct Node {
        /// None for a sequence or a selector.
        std::unique_ptr<Task> task;
        std::vector<Node> children;
        /// The result of a child after which the next one gets its turn.
        TaskResult goesOnAfter = TaskResult::Success;
    };

    Node Build(const BehaviorPlan::Node& plan);
    TaskResult Run(Node& node, const Task* wasRunning);

    std::shared_ptr<const BehaviorPlan> _tree;

    std::optional<Node> _root;
    const Task* _running = nullptr;
};

void RegisterBehaviorTypes(TypeRegistry& types);

} // namespace engine
