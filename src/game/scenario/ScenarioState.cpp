/*
 * Holds the state of a match and the flags that have to outlive its scene. The static accessors
 * read and write one `LastingState` obtained from the world, while casualties, bounds and start
 * time belong to the component. On creation it registers itself, loads the career totals and
 * measures the battlefield; on its first frame it subscribes to the death and scene change
 * messages and then starts `RunMatch`, which watches for the end. `Reset` puts back the flags, but
 * neither the game mode nor the time of the last shot.
 */
#include "game/scenario/ScenarioState.h"

#include "engine/physics/Collider.h"
#include "engine/scene/World.h"
#include "engine/scene/reflection/TypeBuilder.h"
#include "engine/terrain/Terrain.h"
#include "game/battle/units/Unit.h"
#include "game/net/NetworkManager.h"
#include "game/online/AnalyticsReporter.h"
#include "game/scenario/EndCriteria.h"
#include "game/shell/LocalStorage.h"
#include "game/shell/Messages.h"

namespace Zelkova {

using namespace engine;

namespace {

constexpr std::string_view WonKey = "NumScenariosWon";
constexpr std::string_view LostKey = "NumScenariosLost";
constexpr std::string_view DrawKey = "NumScenariosDraw";
constexpr std::string_view InflictedKey = "NumCasualtiesInflicted";
constexpr std::string_view SufferedKey = "NumCasualtiesSuffered";

constexpr float PlayableShare = 0.7f;
constexpr float PlayableHeight = 1000.0f;

/// What each scene change puts back.
struct SceneFlags {
    bool shotsFired = false;
    bool isDevicePlayerAlive = true;
    bool isOpponentDevicePlayerAlive = true;
    bool isSceneLoading = false;
    bool areTeamsSpawned = false;
};

/// The part of the match state that outlives its scene.
struct LastingState : System {
    GameMode gameMode = GameMode::Solo;
    float lastShotsFiredTime = 0.0f;
    SceneFlags flags;
};

LastingState& Lasting() {
    return World::Get<LastingState>();
}

// Writes the member and the stored value together, so the two agree once a setter has run.
void Store(int& counter, std::string_view key, int count) {
    counter = count;
    LocalStorage::SetInt(key, count);
}

int CountIn(const std::map<TargetClassification, int>& book, TargetClassification classification) {
    // A class without an entry counts as 0. `find` works on the const book, where `operator[]`
    // would have to insert.
    const auto entry = book.find(classification);
    return entry == book.end() ? 0 : entry->second;
}

} // namespace

void ScenarioState::Describe(TypeBuilder<ScenarioState>& type) {
    type.Setting("_medals", &ScenarioState::_medals)
        .Setting("_endCriteria", &ScenarioState::_endCriteria)
        .Setting("_scenario", &ScenarioState::_scenario)
        .Setting("_waterPlane", &ScenarioState::_waterPlane)
        .Setting("_minAllowedElevation", &ScenarioState::_minAllowedElevation)
        .Setting("_timeBonusMaxMinutes", &ScenarioState::_timeBonusMaxMinutes)
        .Setting("_vrQuitViewModel", &ScenarioState::_vrQuitViewModel)
        .Setting("_targetOverlayTemplate", &ScenarioState::_targetOverlayTemplate);
}

GameMode ScenarioState::GetGameMode() {
    return Lasting().gameMode;
}

void ScenarioState::SetGameMode(GameMode gameMode) {
    Lasting().gameMode = gameMode;
}

bool ScenarioState::IsMasterClient() {
    return IsMultiplayer() && NetworkManager::Instance().IsMasterClient();
}

bool ScenarioState::IsSlaveClient() {
    return IsMultiplayer() && !NetworkManager::Instance().IsMasterClient();
}

bool ScenarioState::IsDevicePlayerAlive() {
    return Lasting().flags.isDevicePlayerAlive;
}

bool ScenarioState::IsOpponentDevicePlayerAlive() {
    return Lasting().flags.isOpponentDevicePlayerAlive;
}

bool ScenarioState::IsSceneLoading() {
    return Lasting().flags.isSceneLoading;
}

bool ScenarioState::AreTeamsSpawned() {
    return Lasting().flags.areTeamsSpawned;
}

void ScenarioState::SetAreTeamsSpawned(bool areSpawned) {
    Lasting().flags.areTeamsSpawned = areSpawned;
}

bool ScenarioState::ShotsFired() {
    return Lasting().flags.shotsFired;
}

void ScenarioState::SetShotsFired(bool shotsFired) {
    // The time moves on with each shot, while `std::exchange` compares the old flag with the new
    // one, so a second shot raises no message.
    if (shotsFired) Lasting().lastShotsFiredTime = Time::Now();
    if (std::exchange(Lasting().flags.shotsFired, shotsFired) != shotsFired) {
        Messages::Raise(ShotsFiredMessage{});
    }
}

float ScenarioState::DurationSinceShotsFired() {
    // `Reset` does not clear the time, so after a scene change this still counts from a shot of
    // the earlier scene. `ShotsFired` tells whether the present one has seen a shot.
    return Time::Now() - Lasting().lastShotsFiredTime;
}

void ScenarioState::Reset() {
    // The defaults have both players alive and no scene loading. If `isSceneLoading` stayed set,
    // `IsOver` would keep the next match from ending or booking anything.
    Lasting().flags = {};
}

void ScenarioState::OnSettingsRead(const Json&) {
    // Later loops dereference the entries without a test: `JudgeMedals` reads `medal->criterion`
    // and `CheckEndCriteria` calls `Evaluate`. `AddEndCritera` keeps to the same rule by refusing
    // null.
    std::erase(_medals, nullptr);
    std::erase(_endCriteria, nullptr);
}

void ScenarioState::OnCreated() {
    Services::Register(this);
    // The members are filled directly, since the setters would store the values again and report a
    // won, a lost and a drawn match on each load.
    _numScenariosWon = LocalStorage::GetInt(WonKey);
    _numScenariosLost = LocalStorage::GetInt(LostKey);
    _numScenariosDraw = LocalStorage::GetInt(DrawKey);
    _lifetimeNumCasualtiesInflicted = LocalStorage::GetInt(InflictedKey);
    _lifetimeNumCasualtiesSuffered = LocalStorage::GetInt(SufferedKey);
    _scenarioBounds = MeasureBounds();
    _scenarioStartTime = Time::Now();

    for (const TemplatePtr& panel : {_vrQuitViewModel, _targetOverlayTemplate}) {
        if (panel) Instantiate(*panel, Vec3(), NoRotation);
    }
}

void ScenarioState::OnFirstFrame() {
    Messages::Subscribe<SceneChangingMessage>(this, [] { Lasting().flags.isSceneLoading = true; });
    Messages::Subscribe<DevicePlayerKilledMessage>(this, &ScenarioState::HandleDevicePlayerKilled);
    StartRoutine(RunMatch());
}

Bounds ScenarioState::MeasureBounds() const {
    // A collider takes precedence over the terrain, where a size of 1000 would give a side of 700.
    // With neither, the bounds are default-constructed.
    if (const auto* const collider = Find<Collider>()) return collider->WorldBounds();
    const Terrain* const terrain = Terrain::Active();
    if (!terrain) return {};
    const float side = terrain->Heights().Size() * PlayableShare;
    return Bounds::Around(Vec3(), {side, PlayableHeight, side});
}

void ScenarioState::HandleDevicePlayerKilled() {
    // Set before the multiplayer test because solo depends on it too: it stops the battle, and in
    // `End` it withholds the medals and halves the XP.
    Lasting().flags.isDevicePlayerAlive = false;
    if (!IsMultiplayer()) return;
    NetworkManager::Instance().SendMessage(
        NetworkMessageRegistry::GetNetworkMessage<DevicePlayerKilledNetworkMessage>());
}

void ScenarioState::HandleOpponentKilled(const DevicePlayerKilledNetworkMessage&) {
    Lasting().flags.isOpponentDevicePlayerAlive = false;
}

void ScenarioState::RecordCasualty(const Unit& unit) {
    const Unit* const player = Unit::DevicePlayerUnit();
    if (!player) return;
    // Sides are relative to the player: for a player of side 1, a lost unit of side 1 is friendly
    // and one of side 0 an enemy. The first loss of a class creates its entry at 0 before the
    // increment.
    CasualtyBook& book =
        unit.ForceIndex() == player->ForceIndex() ? _friendlyCasualties : _enemyCasualties;
    ++book[unit.Classification()];
}

int ScenarioState::GetNumberOfFriendlyCasualties(TargetClassification classification) const {
    return CountIn(_friendlyCasualties, classification);
}

int ScenarioState::GetNumberOfEnemyCasualties(TargetClassification classification) const {
    return CountIn(_enemyCasualties, classification);
}

// Takes the new total, not an increment, and each call reports a win.
void ScenarioState::SetNumScenariosWon(int count) {
    Store(_numScenariosWon, WonKey, count);
    AnalyticsReporter::ReportCustomEvent("ScenarioWon");
}

void ScenarioState::SetNumScenariosLost(int count) {
    Store(_numScenariosLost, LostKey, count);
    AnalyticsReporter::ReportCustomEvent("ScenarioLost");
}

void ScenarioState::SetNumScenariosDraw(int count) {
    Store(_numScenariosDraw, DrawKey, count);
    AnalyticsReporter::ReportCustomEvent("ScenarioDraw");
}

void ScenarioState::SetLifetimeNumCasualtiesInflicted(int count) {
    Store(_lifetimeNumCasualtiesInflicted, InflictedKey, count);
}

void ScenarioState::SetLifetimeNumCasualtiesSuffered(int count) {
    Store(_lifetimeNumCasualtiesSuffered, SufferedKey, count);
}

} // namespace Zelkova
