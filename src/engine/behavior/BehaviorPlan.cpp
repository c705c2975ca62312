#include "engine/behavior/BehaviorPlan.h"

#include "engine/behavior/Task.h"
#include "engine/scene/World.h"
#include "engine/scene/content/Content.h"
#include "engine/scene/reflection/TypeRegistry.h"

namespace engine {
namespace {

using Node = BehaviorPlan::Node;

/// Far beyond any real tree, but it stops plans that contain one another.
constexpr int MaxNodes = 1000;

Node ReadNode(const Json& json, int& nodeCount) {
    if (++nodeCount > MaxNodes) json.Fail("too many nodes");
    if (json.IsText() && json.AsText().ends_with(".json")) {
        return ReadNode(Content::ReadJson(json.AsText()), nodeCount);
    }
    if (json.IsText()) {
        // Made only so that a wrong name fails now, and not in the middle of a battle.
        World::Get<TypeRegistry>().Create<Task>(json.AsText(), json);
        return {.taskClass = json};
    }

    json.AllowOnly({"sequence", "selector"});
    if (json.Members().size() != 1) json.Fail("expected either a sequence or a selector");
    const auto& [kind, children] = json.Members().front();
    Node node{.kind = kind == "sequence" ? Node::Kind::Sequence : Node::Kind::Selector};
    for (const Json& child : children.Items()) {
        node.children.push_back(ReadNode(child, nodeCount));
    }
    return node;
}

} // namespace

std::shared_ptr<BehaviorPlan> BehaviorPlan::Load(const std::string& path) {
    return FromInline(Content::ReadJson(path));
}

std::shared_ptr<BehaviorPlan> BehaviorPlan::FromInline(const Json& json) {
    auto plan = std::make_shared<BehaviorPlan>();
    int nodeCount = 0;
    plan->_root = ReadNode(json, nodeCount);
    return plan;
}

} // namespace engine
