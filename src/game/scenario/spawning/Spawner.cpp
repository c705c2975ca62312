/*
 * Creates squads of reinforcements for solo matches. A spawner starts either from its own routine,
 * which waits for the delay and then for room, or from a trigger volume below it, and
 * `_hasSpawned` keeps the two from both bringing troops. Spawning picks one location for all
 * groups, and each group becomes a new object with a `UnitGroup` whose units are set down in a
 * line. For user-made scenarios, `Hydrate` fills the same fields from a placeholder, and it has to
 * run before the first frame, when `_waitForTrigger` is read.
 */
#include "game/scenario/spawning/Spawner.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/navigation/NavigationAgent.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Services.h"
#include "engine/scene/reflection/TypeBuilder.h"
#include "game/battle/Common.h"
#include "game/battle/units/Unit.h"
#include "game/battle/units/UnitGroup.h"
#include "game/battle/units/UnitManifest.h"
#include "game/scenario/ScenarioState.h"
#include "game/scenario/bundle/Placeholders.h"
#include "game/scenario/spawning/Deployment.h"
#include "game/shell/LayerManager.h"

namespace Zelkova {

using namespace engine;

namespace {

void PlaceUnit(const Template& original, Vec3 point, Quat rotation, SceneObject& squad) {
    // The template's root stands in for the unit, which does not exist yet, so that the search can
    // use its agent's kind.
    const std::optional<Vec3> footing = FindFooting(original.Root(), point);
    if (!footing) Log::Warning("Failed to spawn on nav mesh!");
    const Vec3 position = footing.value_or(OnGround(point));

    const SceneObject& unit = Instantiate(original, position, rotation, &squad);
    if (auto* const agent = unit.Find<NavigationAgent>()) {
        agent->Warp(position);
        agent->SetEnabled(false);
        agent->SetEnabled(true);
    }
}

// An unknown type gives a null template, which `SpawnGroup` later skips, so the rest of the squad
// still arrives.
TemplatePtr TemplateOf(ScenarioUnitType type, const PlatoonUnitsByType& units) {
    if (const auto unit = units.find(type); unit != units.end())
        return unit->second->UnitTemplate();
    Log::Error("Platoon unit definition not found for {}", EnumName(type));
    return nullptr;
}

} // namespace

void SpawnableGroup::Describe(TypeBuilder<SpawnableGroup>& type) {
    type.Setting("unitTemplates", &SpawnableGroup::unitTemplates)
        .Setting("spacing", &SpawnableGroup::spacing)
        .Setting("groupOrder", &SpawnableGroup::groupOrder)
        .Setting("groupsOffset", &SpawnableGroup::groupsOffset);
}

void Spawner::Describe(TypeBuilder<Spawner>& type) {
    type.Setting("_spawnableGroups", &Spawner::_spawnableGroups)
        .Setting("_minTime", &Spawner::_minTime)
        .Setting("_maxForceUnits", &Spawner::_maxForceUnits)
        .Setting("_forceIndex", &Spawner::_forceIndex)
        .Setting("_waitForTrigger", &Spawner::_waitForTrigger);
}

void Spawner::OnFirstFrame() {
    if (ScenarioState::IsMultiplayer()) {
        Destroy(Object());
    } else if (!_waitForTrigger) {
        StartRoutine(SpawnWhenDue());
    }
}

Routine Spawner::SpawnWhenDue() {
    co_await Seconds(_minTime);
    co_await Until([&] { return HasRoom(); });
    // A trigger may have come first.
    if (!_hasSpawned) Spawn(nullptr);
}

// Without a manifest there is no room, so the routine goes on waiting. The limit is compared
// before spawning and not per unit: with a limit of 10 and 9 units present there is room, and a
// group of 5 then brings the side to 14.
bool Spawner::HasRoom() const {
    if (_maxForceUnits <= 0) return true;
    const auto* const manifest = Services::Find<UnitManifest>();
    return manifest && manifest->GetNumUnits(_forceIndex) < _maxForceUnits;
}

void Spawner::Trigger() {
    // Passing its own object keeps `Spawn` from drawing one of the children.
    if (!_hasSpawned) Spawn(&Object());
}

void Spawner::Spawn(const SceneObject* spawnLocation) {
    // Leaves `_hasSpawned` unset, so a spawner that is inactive now can still be triggered later.
    // The check for an earlier spawn is left to the callers.
    if (!IsActiveAndEnabled()) return;
    if (!spawnLocation) {
        const std::vector<SceneObject*> places = Object().Children();
        spawnLocation = places.empty() ? &Object() : Random().Pick(places);
    }
    for (const SpawnableGroup& group : _spawnableGroups) {
        SpawnGroup(group, *spawnLocation);
    }
    _hasSpawned = true;
}

void Spawner::SpawnGroup(const SpawnableGroup& group, const SceneObject& location) {
    // The offset turns with the location. With a spacing of 4, the units stand 0, 4 and 8 along
    // its right axis, and `PlaceUnit` finds the ground for each one separately.
    Vec3 point = location.PointToWorld(group.groupsOffset);
    SceneObject& squad = SceneObject::Create(fmt::format("Spawned Group {}", _numGroupsSpawned++));
    squad.SetPosition(point);
    auto& unitGroup = squad.Add<UnitGroup>();

    for (const TemplatePtr& original : group.unitTemplates) {
        // The point has not moved on yet, so an empty entry leaves no gap in the line.
        if (!original) continue;
        PlaceUnit(*original, point, location.Rotation(), squad);
        point += location.Right() * group.spacing;
    }
    // Given once the units are in place below the squad.
    unitGroup.SetCurrentOrder(group.groupOrder);
}

void Spawner::Hydrate(const ScenarioSpawner& stubSpawner,
                      const PlatoonUnitsByType& platoonUnitsByUniqueId) {
    _minTime = stubSpawner.MinTime();
    _maxForceUnits = stubSpawner.MaxForceUnits();
    _forceIndex = stubSpawner.ForceIndex();
    _waitForTrigger = stubSpawner.WaitForTrigger();
    SetGroups(stubSpawner.GroupsToSpawn(), platoonUnitsByUniqueId);

    const SceneObject& stub = stubSpawner.Object();
    // Set before the children are taken over, since moving the spawner afterwards would carry them
    // along.
    Object().SetPose(stub.Position(), stub.Rotation());
    for (SceneObject* const child : stub.Children()) {
        child->SetParent(&Object());
    }
    if (!_waitForTrigger) return;
    // The volumes came over with the placeholder's children. Several colliders on one object share
    // a single trigger, because an existing one is reused.
    for (const Collider* const volume : FindAllBelow<Collider>()) {
        volume->Object().FindOrAdd<PlayerForceSpawnerTrigger>();
    }
}

void Spawner::SetGroups(const std::vector<ScenarioSpawnableGroup>& scenarioGroups,
                        const PlatoonUnitsByType& platoonUnitsByUniqueId) {
    _spawnableGroups.clear();
    for (const ScenarioSpawnableGroup& stub : scenarioGroups) {
        // The reference is used up before the next `emplace_back`, which may move the elements.
        SpawnableGroup& group = _spawnableGroups.emplace_back();
        group.spacing = stub.spacing;
        group.groupOrder = ToOrder(stub.groupOrder);
        group.groupsOffset = stub.groupsOffset;
        for (const ScenarioUnitType type : stub.units) {
            group.unitTemplates.push_back(TemplateOf(type, platoonUnitsByUniqueId));
        }
    }
}

void SpawnerTrigger::OnOverlapBegin(Collider& other) {
    const Unit* const player = Unit::DevicePlayerUnit();
    // Nothing can set off a spawner while this device has no player unit, and colliders outside
    // the units' layer are dropped before the subclass is asked.
    if (!player || other.Object().Layer() != LayerManager::LayerUnits) return;
    auto* const spawner = FindAbove<Spawner>();
    if (spawner && IsSetOffBy(other, *player)) spawner->Trigger();
}

bool PlayerForceSpawnerTrigger::IsSetOffBy(const Collider& collider, const Unit& player) const {
    // Searches upwards, so a collider on a part of a unit counts too, unlike in
    // `PlayerUnitSpawnerTrigger`, which looks on the collider's own object.
    const Unit* const unit = collider.FindAbove<Unit>();
    return unit && unit->ForceIndex() == player.ForceIndex();
}

bool PlayerUnitSpawnerTrigger::IsSetOffBy(const Collider& collider, const Unit& player) const {
    return collider.Find<Unit>() == &player;
}

} // namespace Zelkova
