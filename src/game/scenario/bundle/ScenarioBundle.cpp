/*
 * Decides whether a user-made scenario may be played. `Open` wraps the files in a `Bundle` that is
 * held to one fixed set of rules. `Rehearse` then needs that bundle to be open, because it reads
 * the scene's JSON through `Content`; it builds the objects and checks terrain, player and unit
 * count in turn. The checks throw at the first breach, so a scene that is returned has passed them
 * all.
 */
#include "game/scenario/bundle/ScenarioBundle.h"

#include "engine/bundle/SceneRules.h"
#include "engine/core/Error.h"
#include "engine/render/assets/DecodeBudget.h"
#include "engine/render/assets/Mesh.h"
#include "engine/render/assets/Texture.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/content/Assets.h"
#include "engine/scene/content/ObjectBuilder.h"
#include "engine/terrain/Terrain.h"
#include "game/scenario/bundle/Placeholders.h"
#include "game/shell/LayerManager.h"

namespace Zelkova::ScenarioBundle {

using namespace engine;

namespace {

/// Placed and spawned together.
constexpr int MaxUnits = 250;
// 256 MiB, or 268,435,456 bytes.
constexpr std::size_t MaxDecodedBytes = 256 << 20;

// Built on the first call and kept until the program ends, so `Open` and the terrain checks share
// one list and the reference stays valid.
const SceneRules& Rules() {
    using namespace LayerManager;
    static const SceneRules rules{
        .classes = {{"EditorVisualAid", 1000},
                    {"ScenarioCommandGroup", MaxUnits},
                    {"ScenarioManifest", 1},
                    {"ScenarioNavigationPersister", 1},
                    {"ScenarioSoftBuilding", 200},
                    {"ScenarioSpawner", 50},
                    {"ScenarioUnit", MaxUnits},
                    {"ScenarioVictoryLocation", 10},
                    {"Atmosphere", 1},
                    {"AudioSource", 100},
                    {"BoxCollider", 500},
                    {"CapsuleCollider", 200},
                    {"CylinderCollider", 200},
                    {"Light", 50},
                    {"MeshCollider", 50},
                    {"MeshRenderer", 4000},
                    {"ParticleSystem", 200},
                    {"SphereCollider", 200},
                    {"Terrain", 1},
                    {"TerrainCollider", 1},
                    {"Water", 10}},
        .layers = {0, LayerWater, LayerTerrain, LayerTrees, LayerBuildings, LayerSoftBuildings},
        .folders = {Bundle::Folder, "models/", "sounds/", "terrain/", "textures/"}};
    return rules;
}

template <class T>
void Preload(const std::string& path) {
    // An empty path means that no file was set, which is allowed. Otherwise the path is held to
    // the rules before anything is loaded from it.
    if (path.empty()) return;
    Rules().CheckReference(path);
    Assets::Load<T>(path);
}

/// The renderer would first ask for these files when the bundle is closed again.
void CheckTerrain(const TerrainData& terrain) {
    for (const GroundLayer& layer : terrain.layers) {
        Preload<Texture>(layer.texture);
    }
    for (const DetailLayer& layer : terrain.details) {
        Preload<Texture>(layer.texture);
    }
    for (const TreeKind& kind : terrain.treeKinds) {
        Preload<Mesh>(kind.model);
        // Checked even for a kind without a model, which `Preload` lets pass.
        if (std::ranges::count(Rules().layers, kind.layer) == 0) {
            throw Error("{}: layer {} is not allowed", kind.model, kind.layer);
        }
    }
}

// Lists the exceptions, so a new unit type counts as a vehicle until it is added here.
bool CanBeRidden(ScenarioUnitType type) {
    using enum ScenarioUnitType;
    return type != USRifle && type != WehrmachtRifle && type != PAK40;
}

void CheckPlayer(const SceneObject& stage) {
    std::vector<ScenarioUnit*> players = stage.FindAllBelow<ScenarioUnit>();
    std::erase_if(players, [](const ScenarioUnit* unit) { return !unit->IsDevicePlayer(); });
    // The size is tested first, because `front` must not be called on an empty list.
    if (players.size() != 1 || !CanBeRidden(players.front()->UnitType())) {
        throw Error("exactly one ScenarioUnit must be the player's, and a vehicle");
    }
}

void CheckUnitCount(const SceneObject& stage) {
    std::size_t count = stage.FindAllBelow<ScenarioUnit>().size();
    for (const ScenarioSpawner* const spawner : stage.FindAllBelow<ScenarioSpawner>()) {
        for (const ScenarioSpawnableGroup& group : spawner->GroupsToSpawn()) {
            // An empty group counts as one, or any number of them would pass. With 240 placed
            // units and groups of 4, 6 and 0 the count is 251, one too many; exactly 250 is still
            // allowed.
            count += std::max<std::size_t>(group.units.size(), 1);
        }
    }
    if (count > MaxUnits) throw Error("more than {} units", MaxUnits);
}

} // namespace

std::unique_ptr<Bundle> Open(Content::FileSet entries) {
    return std::make_unique<Bundle>(std::move(entries), Rules());
}

std::unique_ptr<Scene> Rehearse(const std::string& sceneName) {
    // Declared before the scene is built and alive until the return, so that it spans the building
    // as well as the loading of the terrain's files.
    const DecodeBudget budget(MaxDecodedBytes);
    auto scene = std::make_unique<Scene>(sceneName, -1);
    SceneObject& stage = scene->Stage();
    BuildScene(Content::ReadJson("scenes/" + sceneName + ".json"), stage);

    const auto* const terrain = stage.FindBelow<Terrain>();
    // Must come before `CheckTerrain`, which needs the terrain's data.
    if (!terrain) throw Error("the scene has no Terrain");
    CheckTerrain(terrain->Data());
    CheckPlayer(stage);
    CheckUnitCount(stage);
    return scene;
}

} // namespace Zelkova::ScenarioBundle
