/*
 * Lets the placeholders of a user-made scenario be read from a bundle and keeps them in order
 * while their scene runs. The `Describe` methods tie the stored setting names to fields. Units and
 * spawners then correct themselves each frame, and a movable unit outside a group gets one, so
 * they are placed and grouped by the time they are replaced. The navigation persister works
 * differently: it hands its baked data to a navigation surface itself.
 */
#include "game/scenario/bundle/Placeholders.h"

#include "engine/core/Text.h"
#include "engine/navigation/NavigationSurface.h"
#include "engine/physics/Collider.h"
#include "engine/scene/reflection/TypeBuilder.h"
#include "engine/terrain/Terrain.h"
#include "game/scenario/bundle/ScenarioTerrainUtils.h"

namespace Zelkova {

using namespace engine;

namespace {

// An unset text stays unset, while one of blanks only becomes an empty string. `std::unique` drops
// a space only when the one before it is a space too, so "Hill   112" becomes "Hill 112" and a
// line break inside the text survives. It merely moves the kept characters forward, hence the
// `erase` of the tail.
std::optional<std::string> Tidied(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    std::string tidy(Text::Trim(*text));
    const auto areSpaces = [](char first, char second) { return first == ' ' && second == ' '; };
    tidy.erase(std::unique(tidy.begin(), tidy.end(), areSpaces), tidy.end());
    return tidy;
}

} // namespace

void ScenarioUnit::Describe(TypeBuilder<ScenarioUnit>& type) {
    type.Setting("_unitType", &ScenarioUnit::_unitType)
        .Setting("_isDevicePlayer", &ScenarioUnit::_isDevicePlayer);
}

void ScenarioUnit::OnCreated() {
    if (!IsStatic()) EnsureGrouped();
}

void ScenarioUnit::OnFrame() {
    if (const Terrain* const terrain = Terrain::Active()) {
        ScenarioTerrainUtils::OrientOnTerrain(*terrain, Object());
    }
    // Asked again each frame, because a unit can be moved out of its group after it was created.
    if (!IsStatic()) EnsureGrouped();
    Object().SetPosition(ScenarioTerrainUtils::ClampPositionToBoundaries(Object().Position()));
}

void ScenarioUnit::EnsureGrouped() {
    // A group that is switched off counts as well; otherwise its units would be pulled out of it
    // into new groups.
    if (FindAbove<ScenarioCommandGroup>(Inactive::Include)) return;
    SceneObject& group = SceneObject::Create("UnitGroup");
    group.SetPosition(Object().Position());
    group.Add<ScenarioCommandGroup>();
    Object().SetParent(&group);
}

void ScenarioCommandGroup::Describe(TypeBuilder<ScenarioCommandGroup>& type) {
    type.Setting("_groupOrders", &ScenarioCommandGroup::_groupOrders)
        .Setting("_groupFallbackOrders", &ScenarioCommandGroup::_groupFallbackOrders)
        .Setting("_orderTargetPosition", &ScenarioCommandGroup::_orderTargetPosition);
}

void ScenarioSpawnableGroup::Describe(TypeBuilder<ScenarioSpawnableGroup>& type) {
    type.Setting("units", &ScenarioSpawnableGroup::units)
        .Setting("spacing", &ScenarioSpawnableGroup::spacing)
        .Setting("groupOrder", &ScenarioSpawnableGroup::groupOrder)
        .Setting("groupsOffset", &ScenarioSpawnableGroup::groupsOffset);
}

void ScenarioSpawner::Describe(TypeBuilder<ScenarioSpawner>& type) {
    type.Setting("_groupsToSpawn", &ScenarioSpawner::_groupsToSpawn)
        .Setting("_minTime", &ScenarioSpawner::_minTime)
        .Setting("_maxForceUnits", &ScenarioSpawner::_maxForceUnits)
        .Setting("_force", &ScenarioSpawner::_force)
        .Setting("_waitForTrigger", &ScenarioSpawner::_waitForTrigger);
}

void ScenarioSpawner::OnFrame() {
    const Terrain* const terrain = Terrain::Active();
    if (!terrain) return;
    ScenarioTerrainUtils::PositionOnTerrain(*terrain, Object());
    for (SceneObject* const child : Object().Children()) {
        // A child with a collider is a trigger and keeps the height that the author gave it; only
        // the spawn locations are put on the ground.
        if (!child->Find<Collider>()) ScenarioTerrainUtils::PositionOnTerrain(*terrain, *child);
    }
}

void ScenarioSoftBuilding::Describe(TypeBuilder<ScenarioSoftBuilding>& type) {
    type.Setting("_intact", &ScenarioSoftBuilding::_intact)
        .Setting("_collapsed", &ScenarioSoftBuilding::_collapsed);
}

// The stored name has an underscore that the field lacks. The string is what bundles hold, so
// renaming the field must leave it alone.
void ScenarioVictoryLocation::Describe(TypeBuilder<ScenarioVictoryLocation>& type) {
    type.Setting("_startForce", &ScenarioVictoryLocation::StartForce);
}

void ScenarioManifest::Describe(TypeBuilder<ScenarioManifest>& type) {
    type.Setting("_title", &ScenarioManifest::Title)
        .Setting("_description", &ScenarioManifest::Description)
        .Setting("_author", &ScenarioManifest::Author);
}

// The settings are bound to the fields themselves, not to the setters, so the tidying applies only
// to text that is set through the setters.
void ScenarioSettings::Describe(TypeBuilder<ScenarioSettings>& type) {
    type.Setting("_title", &ScenarioSettings::_title)
        .Setting("_description", &ScenarioSettings::_description)
        .Setting("_timeParSeconds", &ScenarioSettings::TimeParSeconds);
}

void ScenarioSettings::SetTitle(const OptionalText& title) {
    _title = Tidied(title);
}

void ScenarioSettings::SetDescription(const OptionalText& description) {
    _description = Tidied(description);
}

void ScenarioNavigationPersister::Describe(TypeBuilder<ScenarioNavigationPersister>& type) {
    type.Setting("_navigationData", &ScenarioNavigationPersister::Data);
}

ScenarioNavigationPersister& ScenarioNavigationPersister::SceneInstance() {
    // The reference is static and outlives a scene, so the search runs again whenever it no longer
    // points to anything.
    if (!_sceneInstance) _sceneInstance = FindInScenes<ScenarioNavigationPersister>();
    if (!_sceneInstance) {
        SceneObject& host = SceneObject::Create("ScenarioNavigationPersister");
        // A new persister has no `Data` yet and its own `Load` does nothing; whoever fills in
        // `Data` then has to call `Load`.
        _sceneInstance = &host.Add<ScenarioNavigationPersister>();
    }
    return *_sceneInstance;
}

// The surface is made as a child of the persister, so it goes when the persister's object goes.
void ScenarioNavigationPersister::Load() {
    if (!Data) return;
    // Inactive until it has its file, or the surface would first survey the terrain by itself.
    SceneObject& surface = SceneObject::Create("Navigation", &Object());
    surface.SetActive(false);
    surface.Add<NavigationSurface>().SetFile(Data);
    surface.SetActive(true);
}

} // namespace Zelkova
