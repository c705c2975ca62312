/*
 * Gives solo forces a random start and puts units on walkable ground. Each position enters itself,
 * when created, in a map from category to free positions that belongs to the world. On its first
 * frame a deployment draws one from its own category, moves there, and then settles the units
 * below it one by one. A position therefore has to exist before the forces of its category draw.
 */
#include "game/scenario/spawning/Deployment.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/navigation/Navigation.h"
#include "engine/navigation/NavigationAgent.h"
#include "engine/scene/World.h"
#include "engine/scene/reflection/TypeBuilder.h"
#include "game/battle/Common.h"
#include "game/battle/units/Unit.h"

#include <map>

namespace Zelkova {

using namespace engine;

namespace {

constexpr float FootingSearchDistance = 10.0f;

struct FreePositions : System {
    std::map<std::string, std::vector<Ref<DeploymentPosition>>> byCategory;
};

// Falls back to plain ground height when the mesh has no point within reach. The agent is warped
// as well, so that it and the object agree on the position.
void SetDown(SceneObject& unit) {
    const Vec3 position = FindFooting(unit, unit.Position()).value_or(OnGround(unit.Position()));
    unit.SetPosition(position);
    if (auto* const agent = unit.Find<NavigationAgent>()) agent->Warp(position);
}

} // namespace

std::optional<Vec3> FindFooting(const SceneObject& unit, Vec3 point) {
    const auto* const agent = unit.Find<NavigationAgent>();
    return Navigation::NearestPoint(OnGround(point), FootingSearchDistance,
                                    agent ? agent->Kind() : AgentKind::Walker);
}

void DeploymentPosition::Describe(TypeBuilder<DeploymentPosition>& type) {
    type.Setting("_category", &DeploymentPosition::_category);
}

void DeploymentPosition::OnCreated() {
    World::Get<FreePositions>().byCategory[_category].emplace_back(this);
}

DeploymentPosition* DeploymentPosition::ChooseRandom(const std::string& category) {
    auto& positions = World::Get<FreePositions>().byCategory[category];
    // Entries that have become null go first, so that the draw and the empty check see existing
    // positions.
    std::erase_if(positions, [](const DeploymentPosition* position) { return !position; });
    if (positions.empty()) return nullptr;
    DeploymentPosition* const chosen = Random().Pick(positions);
    std::erase(positions, chosen);
    return chosen;
}

void DeploymentPosition::Reset() {
    World::Get<FreePositions>().byCategory.clear();
}

void RandomDeployment::Describe(TypeBuilder<RandomDeployment>& type) {
    type.Setting("_category", &RandomDeployment::_category);
}

void RandomDeployment::OnFirstFrame() {
    const DeploymentPosition* const position = DeploymentPosition::ChooseRandom(_category);
    if (!position) {
        Log::Warning("No more deployment positions remaining - will stay here");
        return;
    }
    Object().SetPosition(OnGround(position->Object().Position()));
    // Runs after the move, which has carried the units along in formation to spots that may lie
    // off the mesh.
    for (const Unit* const unit : FindAllBelow<Unit>()) {
        SetDown(unit->Object());
    }
}

} // namespace Zelkova
