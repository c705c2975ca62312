#pragma once

#include "engine/physics/Listeners.h"
#include "engine/scene/Component.h"
#include "engine/scene/content/Template.h"
#include "game/battle/units/Order.h"
#include "game/net/platoon/PlatoonUnit.h"

#include <map>

namespace Zelkova {

class ScenarioSpawner;
class Unit;
struct ScenarioSpawnableGroup;

using PlatoonUnitsByType = std::map<ScenarioUnitType, PlatoonUnitPtr>;

/// One squad for a `Spawner` to create.
struct SpawnableGroup {
    static void Describe(engine::TypeBuilder<SpawnableGroup>& type);

    /// An entry may be none.
    std::vector<engine::TemplatePtr> unitTemplates;
    /// Between neighbours, along the spawn location's right axis.
    float spacing = 0.0f;
    Order groupOrder = Order::SecureObjective;
    /// Of the first unit, in the spawn location's own space.
    engine::Vec3 groupsOffset{};
};

/// Brings reinforcements into a solo match, once: after a delay and when its side has room for
/// them, or when a trigger sets it off. Its children are the places that it chooses from.
class Spawner : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<Spawner>& type);

    /// It has nothing more to bring.
    bool IsFinished() const { return _hasSpawned || !IsActiveAndEnabled(); }

    /// Spawns at its own position, unless it has spawned already.
    void Trigger();
    /// Without a location it takes one of its children, or its own object when it has none.
    void Spawn(const engine::SceneObject* spawnLocation);

    /// Takes the settings, the pose and the children of a user-made scenario's placeholder.
    void Hydrate(const ScenarioSpawner& stubSpawner,
                 const PlatoonUnitsByType& platoonUnitsByUniqueId);
    void SetGroups(const std::vector<ScenarioSpawnableGroup>& scenarioGroups,
                   const PlatoonUnitsByType& platoonUnitsByUniqueId);

private:
    void OnFirstFrame() override;

    engine::Routine SpawnWhenDue();
    bool HasRoom() const;
    static void SpawnGroup(const SpawnableGroup& group, const engine::SceneObject& location);

    /// Since the start of the program; it numbers the squads.
    static inline int _numGroupsSpawned = 0;

    std::vector<SpawnableGroup> _spawnableGroups;
    float _minTime = 0.0f;
    /// It waits while side `_forceIndex` has this many units or more; 0 for no limit.
    int _maxForceUnits = 0;
    int _forceIndex = 0;
    bool _waitForTrigger = false;

    bool _hasSpawned = false;
};

/// Sets off the `Spawner` above it when the right unit enters its trigger volume.
class SpawnerTrigger : public engine::Component, public engine::OverlapListener {
private:
    void OnOverlapBegin(engine::Collider& other) override;
    virtual bool IsSetOffBy(const engine::Collider& collider, const Unit& player) const = 0;
};

/// For any unit of the player's side.
class PlayerForceSpawnerTrigger : public SpawnerTrigger {
    bool IsSetOffBy(const engine::Collider& collider, const Unit& player) const override;
};

/// For a collider on the root of the player's own unit.
class PlayerUnitSpawnerTrigger : public SpawnerTrigger {
    bool IsSetOffBy(const engine::Collider& collider, const Unit& player) const override;
};

} // namespace Zelkova
