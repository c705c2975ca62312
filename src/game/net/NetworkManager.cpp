/*
 * Brings the player into a room for two and carries messages between the two games. Connect starts
 * a chain of relay callbacks: reach the master, join a random room or else create one, and report
 * the room full once both are in. `_isConnecting` drives that chain, so after Disconnect a late
 * callback no longer joins, creates or retries. SendMessage serializes what goes out;
 * HandleRelayEvent decodes what comes in and passes it to the handlers of its class.
 */
#include "game/net/NetworkManager.h"

#include "engine/names/Names.h"
#include "engine/scene/Scenes.h"
#include "engine/services/Online.h"
#include "game/net/wire/PeerLog.h"
#include "game/online/AnalyticsReporter.h"
#include "game/online/AuthenticationManager.h"
#include "game/shell/utilities/Yielders.h"

namespace Zelkova {

using namespace engine;

namespace {

/// Only clients with the same version meet.
constexpr std::string_view GameVersion = "v1.1";
constexpr int RoomSize = 2;
constexpr std::uint8_t FirstReservedEventCode = 190;
constexpr float StatisticsSeconds = 10.0f;

/// The other player's name comes from their game, which may be any program: one that the service
/// would refuse, as blank, invisible or passing for another's, is not shown.
std::string ShownNickname(const std::string& nickname) {
    return Names::DisplayNameObjection(nickname) ? "Anonymous" : nickname;
}

} // namespace

NetworkManager& NetworkManager::Instance() {
    // OnCreated is what sets `_instance`, so it has to run within Add: the next line already uses
    // the result.
    if (!_instance) SceneObject::Create("NetworkManager").Add<NetworkManager>();
    return *_instance;
}

void NetworkManager::Connect() {
    PeerLog::Summarize();
    _isDisconnecting = false;
    // Set before StartConnecting, because the callbacks that follow join or create a room only
    // while it is true.
    _isConnecting = true;
    StartConnecting();
}

void NetworkManager::Disconnect() {
    _isConnecting = false;
    OnStatusChanged.Raise(NetworkStatus::Disconnected);
    Online::Relay().Disconnect();
    // Subscriptions end with the connection and must be made again for the next one.
    _networkMessageHandlers.clear();
    PeerLog::Summarize();
}

void NetworkManager::DisconnectLater(float delaySeconds) {
    // From here on SendMessage drops what it is given, while incoming events are still handled
    // until the delay is over. Connect lifts this.
    _isDisconnecting = true;
    StartRoutine(DisconnectAfter(delaySeconds));
}

void NetworkManager::LockRoom() {
    Online::Relay().SetRoomVisible(false);
    Online::Relay().SetRoomOpen(false);
}

bool NetworkManager::IsMasterClient() const {
    return Online::Relay().IsMasterClient();
}

int NetworkManager::NumberOfConnectedPlayers() const {
    return Online::Relay().PlayerCount();
}

void NetworkManager::SendMessage(NetworkMessage& message) {
    if (_isDisconnecting) return;
    Online::Relay().RaiseEvent(message.MessageId(), message.Serialize(),
                               message.IsGuaranteed() ? Delivery::Reliable : Delivery::Unreliable);
}

void NetworkManager::HandleRelayEvent(std::uint8_t eventCode, std::span<const std::uint8_t> content,
                                      std::uint32_t) {
    // A message's id must lie below this limit to be received: 189 goes on to be decoded, 190 is
    // dropped.
    if (eventCode >= FirstReservedEventCode) return;
    const NetworkMessage* const message = NetworkMessage::Deserialize(eventCode, content);
    if (!message) return;
    CountTraffic(content.size());

    // By index and by copy, because a handler may change the list.
    for (std::size_t index = 0; index < _networkMessageHandlers.size(); ++index) {
        // The size is read anew on each turn, so a handler added during the dispatch gets this
        // message too, and one that calls Disconnect ends the loop.
        const Handler& handler = _networkMessageHandlers[index];
        // The class must match exactly: a handler for a base class does not get messages of a
        // derived one.
        if (*handler.messageClass != typeid(*message) || !handler.id.owner.IsAlive()) continue;
        const auto call = handler.call;
        call(*message);
    }
}

void NetworkManager::OnCreated() {
    // A second manager removes itself and leaves the first in charge.
    if (_instance) return Destroy(Object());
    _instance = this;
    Scenes::KeepAcrossLoads(Object());
}

void NetworkManager::OnConnectedToMaster() {
    if (!_isConnecting) return;
    OnStatusChanged.Raise(NetworkStatus::ConnectedToMaster);
    OnStatusChanged.Raise(NetworkStatus::JoiningRoom);
    Online::Relay().JoinRandomRoom();
}

void NetworkManager::OnRelayConnectionFailed() {
    OnStatusChanged.Raise(NetworkStatus::FailedConnectToMaster);
}

void NetworkManager::OnRelayRandomJoinFailed() {
    OnStatusChanged.Raise(NetworkStatus::CreatingRoom);
    if (_isConnecting) Online::Relay().CreateRoom();
}

void NetworkManager::OnJoinedRoom() {
    OnStatusChanged.Raise(NetworkStatus::JoinedRoom);
    if (NumberOfConnectedPlayers() != RoomSize) {
        return OnStatusChanged.Raise(NetworkStatus::WaitingForPlayer);
    }
    AnnounceFullRoom();
    // Whoever joins a room finds the other already in it; the one who waits learns the name in
    // OnRelayPlayerConnected.
    if (const auto& other = Online::Relay().OtherPlayer()) {
        _opponentNickname = ShownNickname(other->nickname);
    }
}

void NetworkManager::OnCreatedRoom() {
    OnStatusChanged.Raise(NetworkStatus::CreatedRoom);
    if (NumberOfConnectedPlayers() == RoomSize) AnnounceFullRoom();
}

void NetworkManager::OnRelayCreateRoomFailed() {
    OnStatusChanged.Raise(NetworkStatus::FailedCreatingRoom);
    // Back to the start, so it tries again to join a room before it creates one.
    if (_isConnecting) StartConnecting();
}

void NetworkManager::OnRelayPlayerConnected(const RelayPlayer& player) {
    const std::string nickname = ShownNickname(player.nickname);
    AnnounceFullRoom();
    _opponentNickname = nickname;
}

void NetworkManager::OnRelayPlayerDisconnected(const RelayPlayer&) {
    OnPlayerDisconnected.Raise();
    OnStatusChanged.Raise(NetworkStatus::WaitingForPlayer);
}

void NetworkManager::StartConnecting() {
    RelayClient& relay = Online::Relay();
    Online::SetRelayListener(this);
    relay.SetNickname(AuthenticationManager::DisplayName());
    relay.Disconnect();
    OnStatusChanged.Raise(NetworkStatus::ConnectingToMaster);
    relay.Connect(GameVersion);
}

Routine NetworkManager::DisconnectAfter(float delaySeconds) {
    co_await Yielders::WaitSeconds(delaySeconds);
    Disconnect();
}

void NetworkManager::AnnounceFullRoom() {
    OnStatusChanged.Raise(NetworkStatus::RoomQuorum);
    OnStatusChanged.Raise(NetworkStatus::ReadyToPlay);
}

void NetworkManager::AddHandler(Handler handler) {
    _networkMessageHandlers.push_back(std::move(handler));
}

void NetworkManager::RemoveHandler(const std::type_info& messageClass, const HandlerId& id) {
    // Only the first match goes, so a handler added twice needs two removals. The disowned entry
    // stays until Disconnect clears the list.
    const auto first = std::ranges::find_if(_networkMessageHandlers, [&](const Handler& handler) {
        return *handler.messageClass == messageClass && handler.id == id;
    });
    // Disowned rather than erased, so that a dispatch under way keeps its place in the list.
    if (first != _networkMessageHandlers.end()) first->id = {};
}

void NetworkManager::CountTraffic(std::size_t bytes) {
    _totalBytesSent += bytes;
    const float elapsed = Time::Real() - _startTime;
    // Tested only when a message comes in, so the span can exceed 10 s; the rate uses the real
    // one: 5000 bytes over 12.5 s report 400.
    if (elapsed < StatisticsSeconds) return;

    const int rate = CeilToInt(static_cast<float>(_totalBytesSent) / elapsed);
    AnalyticsReporter::ReportCustomEvent("NetworkStats", {{"BytesSentPerSecond", rate}});
    _startTime = Time::Real();
    _totalBytesSent = 0;
}

} // namespace Zelkova
