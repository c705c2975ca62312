#pragma once

// The vocabulary of user-made scenarios. The names of these classes and of their settings are what
// bundles store, so they must not change. `ScenarioLoader` replaces most of them.

#include "engine/scene/Component.h"
#include "engine/scene/content/Asset.h"
#include "game/battle/units/Order.h"
#include "game/scenario/bundle/ScenarioUnitType.h"

#include <optional>

namespace engine {
class NavigationFile;
}

namespace Zelkova {

enum class ScenarioUnitOrder {
    SecureObjective,
    FormationVee,
    FormationLine,
    FormationColumn,
    MoveTo,
    HoldPosition,
    Ambush,
    Hunt,
    SecureObjectiveBullish
};

constexpr Order ToOrder(ScenarioUnitOrder order) {
    return static_cast<Order>(order);
}

constexpr auto EnumNames(ScenarioUnitOrder order) {
    return EnumNames(ToOrder(order));
}

/// Its values are the force indices.
enum class ScenarioForce { US, Wehrmacht };

constexpr auto EnumNames(ScenarioForce) {
    return std::array{"US", "Wehrmacht"};
}

/// Stands for a unit. It keeps itself on the ground, in the playable area and in a squad.
class ScenarioUnit : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<ScenarioUnit>& type);

    ScenarioUnitType UnitType() const { return _unitType; }
    bool IsDevicePlayer() const { return _isDevicePlayer; }
    bool IsAllies() const { return _unitType < ScenarioUnitType::PanzerIV; }
    /// It never joins a squad by itself.
    bool IsStatic() const { return _unitType == ScenarioUnitType::PAK40; }

    /// Makes a command group of its own unless it is under one.
    void EnsureGrouped();

private:
    void OnCreated() override;
    void OnFrame() override;

    ScenarioUnitType _unitType = ScenarioUnitType::Sherman75;
    bool _isDevicePlayer = false;
};

/// Stands for the squad of the units below it.
class ScenarioCommandGroup : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<ScenarioCommandGroup>& type);

    ScenarioUnitOrder GroupOrders() const { return _groupOrders; }
    /// For after an ambush is sprung.
    ScenarioUnitOrder GroupFallbackOrders() const { return _groupFallbackOrders; }
    /// May be none.
    engine::SceneObject* OrderTargetPosition() const { return _orderTargetPosition; }

private:
    ScenarioUnitOrder _groupOrders = ScenarioUnitOrder::SecureObjective;
    ScenarioUnitOrder _groupFallbackOrders = ScenarioUnitOrder::SecureObjective;
    engine::Ref<engine::SceneObject> _orderTargetPosition;
};

/// Stands for a `SpawnableGroup`.
struct ScenarioSpawnableGroup {
    static void Describe(engine::TypeBuilder<ScenarioSpawnableGroup>& type);

    std::vector<ScenarioUnitType> units;
    float spacing = 0.0f;
    ScenarioUnitOrder groupOrder = ScenarioUnitOrder::SecureObjective;
    engine::Vec3 groupsOffset{};
};

/// Stands for a `Spawner`. Its children are the spawn locations, or with a collider the triggers.
class ScenarioSpawner : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<ScenarioSpawner>& type);

    const std::vector<ScenarioSpawnableGroup>& GroupsToSpawn() const { return _groupsToSpawn; }
    float MinTime() const { return _minTime; }
    int MaxForceUnits() const { return _maxForceUnits; }
    int ForceIndex() const { return static_cast<int>(_force); }
    bool WaitForTrigger() const { return _waitForTrigger; }

private:
    void OnFrame() override;

    std::vector<ScenarioSpawnableGroup> _groupsToSpawn;
    float _minTime = 0.0f;
    int _maxForceUnits = 0;
    ScenarioForce _force = ScenarioForce::US;
    bool _waitForTrigger = false;
};

/// Stands for a `SoftBuilding`.
class ScenarioSoftBuilding : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<ScenarioSoftBuilding>& type);

    engine::SceneObject* Intact() const { return _intact; }
    engine::SceneObject* Collapsed() const { return _collapsed; }

private:
    engine::Ref<engine::SceneObject> _intact;
    engine::Ref<engine::SceneObject> _collapsed;
};

/// Stands for the victory location. Only the first counts.
class ScenarioVictoryLocation : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<ScenarioVictoryLocation>& type);

    ScenarioForce StartForce = ScenarioForce::US;
};

/// What the scenario is listed as. The packer reads it; the game does not.
class ScenarioManifest : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<ScenarioManifest>& type);

    std::string Title;
    std::string Description;
    std::string Author;
};

/// An authoring tool's notes on a scenario. The game does not read them.
class ScenarioSettings : public engine::Asset {
public:
    using OptionalText = std::optional<std::string>;

    static void Describe(engine::TypeBuilder<ScenarioSettings>& type);

    /// The two setters trim the text and leave one space of each run.
    const OptionalText& Title() const { return _title; }
    void SetTitle(const OptionalText& title);
    const OptionalText& Description() const { return _description; }
    void SetDescription(const OptionalText& description);

    float TimeParSeconds = 1200.0f;

private:
    OptionalText _title;
    OptionalText _description;
};

/// Gives the units the scenario's baked navigation data.
class ScenarioNavigationPersister : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<ScenarioNavigationPersister>& type);

    /// The first of the loaded scenes; one is made if there is none.
    static ScenarioNavigationPersister& SceneInstance();

    /// Puts `Data` to use until the scene is left.
    void Load();

    /// May be none.
    std::shared_ptr<const engine::NavigationFile> Data;

private:
    void OnCreated() override { Load(); }

    static inline engine::Ref<ScenarioNavigationPersister> _sceneInstance;
};

/// Marks a child of a unit's placeholder that is only there for the author to see.
class EditorVisualAid : public engine::Component {};

} // namespace Zelkova
