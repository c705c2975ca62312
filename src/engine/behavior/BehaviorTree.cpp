/*
 * Builds live tasks from a plan on the first active tick, then walks them from the root on each
 * tick. `_running` remembers between ticks which task was left unfinished, so that it goes on
 * without being entered again.
 */
#include "engine/behavior/BehaviorTree.h"

#include "engine/scene/World.h"
#include "engine/scene/reflection/TypeRegistry.h"

namespace engine {

void BehaviorTree::Describe(TypeBuilder<BehaviorTree>& type) {
    type.Setting("tree", &BehaviorTree::_tree);
}

TaskResult BehaviorTree::Tick() {
    if (!_tree || !IsActiveAndEnabled()) return TaskResult::Inactive;
    if (!_root) _root = Build(_tree->Root());
    // Emptied before the walk, so a task that an earlier branch cuts off counts as newly entered
    // when it is next reached.
    return Run(*_root, std::exchange(_running, nullptr));
}

BehaviorTree::Node BehaviorTree::Build(const BehaviorPlan::Node& plan) {
    using Kind = BehaviorPlan::Node::Kind;
    Node node{.goesOnAfter =
                  plan.kind == Kind::Selector ? TaskResult::Failure : TaskResult::Success};
    if (plan.kind == Kind::Task) {
        node.task =
            World::Get<TypeRegistry>().Create<Task>(plan.taskClass.AsText(), plan.taskClass);
        node.task->_object = &Object();
        node.task->OnTaskCreated();
    }
    for (const BehaviorPlan::Node& child : plan.children) {
        node.children.push_back(Build(child));
    }
    return node;
}

TaskResult BehaviorTree::Run(Node& node, const Task* wasRunning) {
    if (Task* const task = node.task.get()) {
        if (task != wasRunning) task->OnTaskEntered();
        const TaskResult result = task->OnTaskTick();
        if (result == TaskResult::Running) _running = task;
        return result;
    }

    for (Node& child : node.children) {
        // In a selector, children giving Failure then Success end it here with Success, and a
        // third is not run.
        if (const TaskResult result = Run(child, wasRunning); result != node.goesOnAfter)
            return result;
    }
    // Also the answer for no children: an empty sequence succeeds, an empty selector fails.
    return node.goesOnAfter;
}

void RegisterBehaviorTypes(TypeRegistry& types) {
    types.Add<BehaviorTree>();
}

} // namespace engine
