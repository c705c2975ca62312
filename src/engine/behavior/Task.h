#pragma once

#include "engine/scene/SceneObject.h"

namespace engine {

enum class TaskResult { Inactive, Failure, Success, Running };

/// A leaf of a behaviour tree: a condition or an action. Each tree has its own instances.
class Task : public Reflected {
protected:
    /// The object that carries the tree.
    SceneObject& Object() const { return *_object; }

    /// Once, before the tree's first tick.
    virtual void OnTaskCreated() {}
    /// Before each tick of this task, unless it was left running by the tree's tick before.
    virtual void OnTaskEntered() {}
    virtual TaskResult OnTaskTick() = 0;

private:
    friend class BehaviorTree;

    SceneObject* _object = nullptr;
};

} // namespace engine
