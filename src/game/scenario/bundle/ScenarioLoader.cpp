/*
 * Turns a bundle into a running match, in one routine that spans several frames. `Load` first
 * opens and rehearses the bundle, so that a bad one is turned down before its scene is added. It
 * then adds the two scenes, swaps the placeholders through `ReplaceStubs`, waits a frame and hands
 * over to the player's camera. The swap relies on destroyed objects staying until the frame ends,
 * as later steps still read placeholders that are already marked. Failures in the routine go
 * through `Fail`, which returns to scene 0.
 */
#include "game/scenario/bundle/ScenarioLoader.h"

#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "engine/render/components/Camera.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/reflection/TypeBuilder.h"
#include "game/battle/support/SoftBuilding.h"
#include "game/battle/units/UnitGroup.h"
#include "game/scenario/EndCriteria.h"
#include "game/scenario/ScenarioState.h"
#include "game/scenario/VictoryFlag.h"
#include "game/scenario/bundle/Placeholders.h"
#include "game/scenario/bundle/ScenarioBundle.h"
#include "game/scenario/spawning/UnitCreator.h"
#include "game/shell/Messages.h"

namespace Zelkova {

using namespace engine;

namespace {

constexpr const char* BaseSceneName = "ScenarioBase";
constexpr std::string_view LoadFailure = "Failed to load scenario";

/// None, with the reason logged, for a file that cannot be played.
std::unique_ptr<Bundle> OpenChecked(const std::filesystem::path& file) {
    if (file.empty()) {
        Log::Warning("No scenario bundle was chosen");
        return nullptr;
    }
    try {
        std::unique_ptr<Bundle> bundle = ScenarioBundle::Open(Bundle::ReadEntries(file));
        // The rehearsed scene is dropped at once; only its errors matter here. A bundle without a
        // scene name passes, and `Load` turns it down with a message of its own.
        if (bundle->SceneName()) ScenarioBundle::Rehearse(*bundle->SceneName());
        return bundle;
    } catch (const Error& error) {
        Log::Warning("{}: {}", file.filename().string(), error.what());
        return nullptr;
    }
}

// Returns null when the type has no entry or its entry has no fitting template. A player's unit
// without a player template falls back to the ordinary one. The entry itself is not null, because
// `ReplaceStubs` leaves null units out of the map.
SceneObject* CreateUnit(const ScenarioUnit& stub, const PlatoonUnitsByType& units,
                        SceneObject* squad) {
    const auto found = units.find(stub.UnitType());
    if (found == units.end()) return nullptr;
    const Vec3 position = stub.Object().Position();
    const Quat rotation = stub.Object().Rotation();

    const PlatoonUnit& unit = *found->second;
    if (stub.IsDevicePlayer() && unit.DevicePlayerUnitTemplate()) {
        return &UnitCreator::CreateDevicePlayerUnit(*unit.DevicePlayerUnitTemplate(), position,
                                                    rotation, squad);
    }
    return unit.UnitTemplate() ? &Instantiate(*unit.UnitTemplate(), position, rotation, squad)
                               : nullptr;
}

void ReplaceUnit(const ScenarioUnit& stub, const PlatoonUnitsByType& units, SceneObject* squad) {
    if (SceneObject* const unit = CreateUnit(stub, units, squad)) {
        // What the author attached to the placeholder moves to the new unit. The visual aids stay
        // behind and go with the placeholder, and so do all the children when no unit could be
        // made.
        for (SceneObject* const child : stub.Object().Children()) {
            // A child that is a unit's placeholder too gets a unit of its own.
            if (!child->Find<EditorVisualAid>() && !child->Find<ScenarioUnit>()) {
                child->SetParent(unit);
            }
        }
    }
    Destroy(stub.Object());
}

/// The squad gets an object of its own when the group's goes with a placeholder, or when it lies
/// below another group, whose squad would take its units too.
SceneObject& SquadObjectFor(const ScenarioCommandGroup& group) {
    SceneObject& object = group.Object();
    // The search starts at the parent, because from the object itself it would find this very
    // group.
    const bool isNested = object.Parent() && object.Parent()->FindAbove<ScenarioCommandGroup>();
    if (!isNested && !object.FindAbove<ScenarioUnit>()) return object;
    SceneObject& separate = SceneObject::Create(object.Name());
    separate.SetPose(object.Position(), object.Rotation());
    return separate;
}

// The orders are carried over by number in `ToOrder`, so `ScenarioUnitOrder` has to keep the same
// values as `Order`.
UnitGroup& CreateSquad(const ScenarioCommandGroup& group) {
    auto& squad = SquadObjectFor(group).Add<UnitGroup>();
    squad.SetGroupOrderTargetPos(group.OrderTargetPosition());
    squad.SetCurrentOrder(ToOrder(group.GroupOrders()));
    squad.SetFallbackOrder(ToOrder(group.GroupFallbackOrders()));
    return squad;
}

void ReplaceUnitsAndGroups(const PlatoonUnitsByType& units) {
    // Who belongs where is settled first, because replacing a placeholder moves its children.
    std::map<const ScenarioCommandGroup*, SceneObject*> squads{{nullptr, nullptr}};
    std::vector<std::pair<const ScenarioUnit*, SceneObject*>> placements;
    for (const ScenarioUnit* const stub : FindAllInScenes<ScenarioUnit>()) {
        const auto* const group = stub->FindAbove<ScenarioCommandGroup>();
        // The first unit of a group makes the squad and the others reuse it, so a group without
        // units gets none.
        if (!squads.contains(group)) squads[group] = &CreateSquad(*group).Object();
        placements.emplace_back(stub, squads[group]);
    }
    for (const auto& [stub, squad] : placements) {
        ReplaceUnit(*stub, units, squad);
    }
    for (ScenarioCommandGroup* const group : FindAllInScenes<ScenarioCommandGroup>()) {
        // Removes the component only: the object may be the one that now carries the `UnitGroup`.
        Destroy(*group);
    }
}

} // namespace

void ScenarioLoader::Describe(TypeBuilder<ScenarioLoader>& type) {
    type.Setting("_definedPlatoonUnits", &ScenarioLoader::_definedPlatoonUnits)
        .Setting("_victoryLocationTemplate", &ScenarioLoader::_victoryLocationTemplate)
        .Setting("_victoryLocationOwnedEndCriterion",
                 &ScenarioLoader::_victoryLocationOwnedEndCriterion)
        .Setting("_loaderCamera", &ScenarioLoader::_loaderCamera);
}

void ScenarioLoader::OnFirstFrame() {
    StartRoutine(Load());
}

Routine ScenarioLoader::Load() {
    // The routine belongs to this object, which therefore has to outlast scene changes; in return,
    // each way out must destroy it explicitly.
    Scenes::KeepAcrossLoads(Object());
    // Held by the routine until it ends, so the bundle stays open while its scene is loaded across
    // frames.
    const std::unique_ptr<Bundle> bundle = OpenChecked(_scenarioFilename);
    if (!bundle) co_return Fail(LoadFailure);
    if (!bundle->SceneName()) co_return Fail("Failed to load scenario scene");
    const std::string sceneName = *bundle->SceneName();

    // One after the other: the placeholders settle on the ground meanwhile, and the match state
    // measures a terrain that is already there.
    const std::array<std::string, 2> scenes{sceneName, BaseSceneName};
    for (const std::string& name : scenes) {
        const std::shared_ptr<SceneLoad> load = Scenes::Load(name, LoadMode::Add);
        co_await Until([&] { return load->IsDone(); });
        // A load that is done has merely ended, so its success is asked for separately.
        if (load->HasFailed()) co_return Fail(LoadFailure);
    }

    // Switched off before the player's unit is created, so that the two views do not compete.
    if (_loaderCamera) _loaderCamera->Object().SetActive(false);
    ReplaceStubs();
    auto* const match = FindInScenes<ScenarioState>();
    // `ReplaceStubs` has just set the reference to a placeholder that is already marked for
    // destruction. It must be tested before the wait for the next frame, after which it is gone.
    // Without a victory location the criterion is not added.
    if (match && _scenarioVictoryLocation) match->AddEndCritera(_victoryLocationOwnedEndCriterion);
    if (_loaderCamera) Destroy(_loaderCamera->Object());
    Log::Info("Destroyed loader camera");
    // Lets the destroyed objects go and the new ones settle before the main camera is looked for.
    co_await NextFrame();

    Scene* const scene = Scenes::Find(sceneName);
    if (!scene || !Camera::Main()) co_return Fail(LoadFailure);
    Scenes::SetActive(*scene);
    // Sent only once the camera is known to exist and the scenario's scene is the active one.
    Messages::Raise(MainCameraChangedMessage{Camera::Main()});
    Destroy(Object());
}

// Starts the way home but does not stop the routine, so callers leave with `co_return`. The loader
// was kept across loads and would survive the change to scene 0 if it were not destroyed here.
void ScenarioLoader::Fail(std::string_view message) {
    Log::Error("{}", message);
    // The battle's services may have come to life already.
    Services::Reset();
    Scenes::Load(0);
    Destroy(Object());
}

// Expects both scenes to be loaded, since it searches all of them.
void ScenarioLoader::ReplaceStubs() {
    PlatoonUnitsByType units;
    // Empty slots are skipped, so that those who look up a unit can dereference what they find.
    for (const PlatoonUnitPtr& unit : _definedPlatoonUnits) {
        if (unit) units[unit->UnitType()] = unit;
    }

    for (ScenarioSoftBuilding* const stub : FindAllInScenes<ScenarioSoftBuilding>()) {
        // Here the placeholder is passed on to be filled in, along with its two models, and is not
        // destroyed by this loop.
        SoftBuilding::Hydrate(*stub, stub->Intact(), stub->Collapsed());
    }
    ReplaceUnitsAndGroups(units);
    ReplaceVictoryLocation();
    for (const ScenarioSpawner* const stub : FindAllInScenes<ScenarioSpawner>()) {
        SceneObject::Create("Spawner").Add<Spawner>().Hydrate(*stub, units);
    }
}

void ScenarioLoader::ReplaceVictoryLocation() {
    auto* const stub = FindInScenes<ScenarioVictoryLocation>();
    // Without a template the placeholder stays, and the reference that `Load` tests remains empty.
    if (!stub || !_victoryLocationTemplate) return;
    const SceneObject& location = Instantiate(*_victoryLocationTemplate, stub->Object().Position(),
                                              stub->Object().Rotation());
    if (auto* const flag = location.FindBelow<VictoryFlag>()) {
        // The enum's number is the force index, so Wehrmacht gives 1. A template without a flag is
        // accepted and the start force is then ignored.
        flag->SetStartForceIndex(static_cast<int>(stub->StartForce));
    }
    _scenarioVictoryLocation = stub;
    Destroy(stub->Object());
}

} // namespace Zelkova
