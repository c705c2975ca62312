/*
 * Takes two clients from connecting to the start of a match. Status changes drive the first half:
 * they fill the text on screen, and a full room makes each client send its platoon. The messages
 * drive the second: the master answers the opponent's platoon with a set-up, and both clients pass
 * that through `Apply`. `EnterGame` is the single gate to the match and may be tried early, as it
 * does nothing until the opponent's platoon and the scenario are both there.
 */
#include "game/screens/menu/multiplayer/LobbyViewModel.h"

#include "engine/core/Log.h"
#include "engine/scene/Services.h"
#include "engine/scene/reflection/TypeBuilder.h"
#include "game/net/platoon/MultiplayerPreferences.h"
#include "game/net/wire/PeerLog.h"
#include "game/scenario/ScenarioState.h"
#include "game/scenario/ScenariosRepository.h"
#include "game/scenario/spawning/TeamSpawner.h"
#include "game/shell/SceneLoader.h"
#include "game/shell/TipsManager.h"
#include "game/shell/utilities/Yielders.h"

namespace Zelkova {

using namespace engine;
using NetworkMessageRegistry::GetNetworkMessage;

namespace {

constexpr std::size_t MaxStatusLines = 10;
constexpr float OpponentNoticeDelay = 10.0f;
constexpr Color Green{0.0f, 1.0f, 0.0f};
constexpr Color Red{1.0f, 0.0f, 0.0f};

// An empty line adds no text, and a missing color leaves the present one alone.
struct StatusLook {
    std::string_view line;
    std::optional<Color> color;
};

// The lines are string literals, which live as long as the program. `_statusMessages` relies on
// this, as it stores views and not copies.
StatusLook LookOf(NetworkStatus status) {
    using enum NetworkStatus;
    switch (status) {
    case ConnectingToMaster: return {"Connecting to master server - please wait..."};
    case ConnectedToMaster: return {"Connected to master server", Green};
    case FailedConnectToMaster: return {"Failed to connect to master server", Red};
    case JoinedRoom: return {"Joined room"};
    case CreatingRoom: return {"Creating game - please wait..."};
    case CreatedRoom: return {"Created game", Green};
    case WaitingForPlayer: return {"Waiting for another player to join - please wait..."};
    case RoomQuorum: return {"Opponent has joined!"};
    case ReadyToPlay: return {"Ready to play!"};
    case Disconnected: return {"Disconnected", Red};
    default: return {};
    }
}

/// Both clients must spawn the same units, and only so many reach the other.
PlatoonUnits CutToWire(PlatoonUnits units) {
    // The minimum makes this a cut only. Resizing straight to the slot count would pad a shorter
    // list with empty entries.
    units.resize(std::min(units.size(), WireUnitSlots));
    return units;
}

Routine AnnounceOpponent() {
    co_await Yielders::WaitSeconds(OpponentNoticeDelay);
    // Looked up after the wait, so the manager is the one present when the tip is due.
    if (auto* tips = Services::Find<TipsManager>()) {
        tips->ShowUnconditionalTip("Your opponent is " +
                                   NetworkManager::Instance().OpponentNickname());
    }
}

} // namespace

void LobbyViewModel::Describe(TypeBuilder<LobbyViewModel>& type) {
    type.Extends<MenuScreen>()
        .Property("Status", &LobbyViewModel::Status)
        .Property("ConnectivityColor", &LobbyViewModel::ConnectivityColor,
                  &LobbyViewModel::SetConnectivityColor);
}

std::string LobbyViewModel::Status() const {
    std::string text;
    for (const std::string_view line : _statusMessages) {
        text.append(line).append("\n");
    }
    return text;
}

void LobbyViewModel::SetConnectivityColor(Color color) {
    _connectivityColor = color;
    RaisePropertyChanged("ConnectivityColor");
}

void LobbyViewModel::OnWillTransitionIn() {
    MenuScreen::OnWillTransitionIn();
    SetConnectivityColor(Colors::White);
    RaiseAllPropertiesChanged();

    NetworkManager& network = NetworkManager::Instance();
    // The handlers are added before `Connect`, so that no early status or message is missed.
    network.OnStatusChanged.Add(this, &LobbyViewModel::HandleStatus);
    network.AddHandler<InitializeScenarioNetworkMessage>(this, &LobbyViewModel::HandleSetUp);
    network.AddHandler<PlatoonCompositionNetworkMessage>(this, &LobbyViewModel::HandlePlatoon);
    // Left set by an earlier match, the flag would block `EnterGame` and keep the line open on
    // leaving.
    _isEnteringGame = false;
    network.Connect();
}

void LobbyViewModel::OnWillTransitionOut() {
    MenuScreen::OnWillTransitionOut();
    // A click on "Back" during the scene change must not cut the line to the match.
    if (_isEnteringGame) return;
    // Unsubscribed before the line is cut, so that the player's own leaving is not reported here
    // as "Disconnected".
    NetworkManager::Instance().OnStatusChanged.RemoveAll(this);
    NetworkManager::Instance().Disconnect();
    _statusMessages.clear();
}

void LobbyViewModel::HandleStatus(NetworkStatus status) {
    const auto [line, color] = LookOf(status);
    if (!line.empty()) AddStatus(line);
    // "Joined room" has no color, for example, so the green of "Connected to master server" stays.
    if (color) SetConnectivityColor(*color);

    if (status == NetworkStatus::ConnectedToMaster) {
        // Forgets the last opponent and scenario. Otherwise `EnterGame` could pass its checks with
        // leftovers as soon as one new message came in.
        MultiplayerPreferences::SetOpponentPlatoon(nullptr);
        _scenario = nullptr;
    } else if (status == NetworkStatus::RoomQuorum) {
        auto& message = GetNetworkMessage<PlatoonCompositionNetworkMessage>();
        message.Platoon = MultiplayerPreferences::Platoon();
        NetworkManager::Instance().SendMessage(message);
    }
}

void LobbyViewModel::AddStatus(std::string_view line) {
    _statusMessages.push_back(line);
    // The eleventh line makes the size 11, which is over 10, so the oldest goes and ten remain.
    if (_statusMessages.size() > MaxStatusLines) _statusMessages.pop_front();
    RaisePropertyChanged("Status");
}

void LobbyViewModel::HandlePlatoon(const PlatoonCompositionNetworkMessage& message) {
    if (_isEnteringGame) return;
    // Stored first, because `SetUpMatch` dereferences the opponent's platoon.
    MultiplayerPreferences::SetOpponentPlatoon(message.Platoon);
    if (NetworkManager::Instance().IsMasterClient()) SetUpMatch();
    // Serves the client whose set-up arrived before this platoon. On the master, `Apply` has
    // normally entered already, and the flag makes this call do nothing.
    EnterGame();
}

void LobbyViewModel::HandleSetUp(const InitializeScenarioNetworkMessage& message) {
    // The set-up is the master's to decide, so a master ignores one that is sent to it.
    if (!_isEnteringGame && !NetworkManager::Instance().IsMasterClient()) Apply(message);
}

void LobbyViewModel::SetUpMatch() {
    const auto* const catalogue = Services::Find<ScenariosRepository>();
    const std::shared_ptr<Platoon> own = MultiplayerPreferences::Platoon();
    if (!catalogue || !own) return;

    auto& setUp = GetNetworkMessage<InitializeScenarioNetworkMessage>();
    setUp.Build(*own, *MultiplayerPreferences::OpponentPlatoon());
    const ScenarioPtr scenario = catalogue->GetRandomMultiplayer();
    if (!scenario) return Log::Error("There is no two-player scenario");
    // Only the id names the scenario in the message; `Apply` looks it up in the local catalogue on
    // either side.
    setUp.ScenarioUniqueId = scenario->uniqueId;
    // The master applies the very message it sends, so both clients work from one set-up.
    Apply(setUp);
    NetworkManager::Instance().SendMessage(setUp);
}

void LobbyViewModel::Apply(const InitializeScenarioNetworkMessage& setUp) {
    const auto* const catalogue = Services::Find<ScenariosRepository>();
    const ScenarioPtr scenario =
        catalogue ? catalogue->GetByUniqueId(setUp.ScenarioUniqueId) : nullptr;
    // Checked before anything is stored, so a rejected set-up leaves the scenario and the spawner
    // as they were.
    if (!scenario || scenario->gameMode != GameMode::Multiplayer) {
        return PeerLog::Error("Received a set-up for the unknown scenario {}",
                              setUp.ScenarioUniqueId);
    }
    _scenario = scenario;
    TeamSpawner::SetSpawnLocationRandomizer(setUp.SpawnLocationRandomizer);
    TeamSpawner::SetMasterClientUnits(CutToWire(setUp.MasterClientUnits));
    TeamSpawner::SetSlaveClientUnits(CutToWire(setUp.SlaveClientUnits));
    EnterGame();
}

void LobbyViewModel::EnterGame() {
    auto* const loader = Services::Find<SceneLoader>();
    if (_isEnteringGame || !MultiplayerPreferences::OpponentPlatoon() || !_scenario || !loader)
        return;
    // Set before the scene change starts, since `OnWillTransitionOut` reads it to decide whether
    // to disconnect. It also keeps a second message from loading the scene again.
    _isEnteringGame = true;
    ScenarioState::SetGameMode(GameMode::Multiplayer);
    if (NetworkManager::Instance().IsMasterClient()) NetworkManager::Instance().LockRoom();
    loader->TransitionToScene(_scenario->sceneName, true);
}

void MultiplayerNotifier::OnFirstFrame() {
    StartRoutine(AnnounceOpponent());
}

} // namespace Zelkova
