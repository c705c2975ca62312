#pragma once

#include "engine/core/Json.h"
#include "engine/scene/content/Asset.h"

namespace engine {

/// The layout of a behaviour tree. A node is written as the name of a task's class, the path of
/// another plan, or `{"sequence": [nodes]}` or `{"selector": [nodes]}`.
class BehaviorPlan : public Asset {
public:
    struct Node {
        enum class Kind {
            Task,
            /// Goes on to its next child while they succeed.
            Sequence,
            /// Goes on to its next child while they fail.
            Selector
        };

        Kind kind = Kind::Task;
        Json taskClass;
        std::vector<Node> children;
    };

    static std::shared_ptr<BehaviorPlan> Load(const std::string& path);
    static std::shared_ptr<BehaviorPlan> FromInline(const Json& json);

    const Node& Root() const { return _root; }

private:
    Node _root;
};

} // namespace engine
