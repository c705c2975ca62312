#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Signal.h"
#include "engine/services/RelayClient.h"
#include "game/net/wire/NetworkMessages.h"

namespace Zelkova {

enum class NetworkStatus {
    ConnectingToMaster,
    ConnectedToMaster,
    FailedConnectToMaster,
    JoiningRoom,
    JoinedRoom,
    CreatingRoom,
    CreatedRoom,
    FailedCreatingRoom,
    WaitingForPlayer,
    RoomQuorum,
    ReadyToPlay,
    Disconnected
};

/// The connection to the relay, kept for the whole run. It finds a room of two or opens one, and
/// carries messages between the two clients.
class NetworkManager : public engine::Component, public engine::RelayListener {
public:
    /// The first one created; one is made if no scene has brought it.
    static NetworkManager& Instance();

    void Connect();
    /// Also drops every handler.
    void Disconnect();
    /// Stops sending at once.
    void DisconnectLater(float delaySeconds);
    /// Nobody else may find or join the room from now on.
    void LockRoom();

    bool IsMasterClient() const;
    /// 0 outside a room.
    int NumberOfConnectedPlayers() const;
    /// Of the last opponent met.
    const std::string& OpponentNickname() const { return _opponentNickname; }

    /// Lost without notice outside a room.
    void SendMessage(NetworkMessage& message);

    /// For messages of exactly this class, for as long as `owner` exists. Added twice, a handler is
    /// called twice.
    template <class Message, class Owner, class Method>
    void AddHandler(Owner* owner, Method method) {
        const auto call = [owner, method](const NetworkMessage& message) {
            (owner->*method)(static_cast<const Message&>(message));
        };
        AddHandler({&typeid(Message), engine::HandlerId::Of(owner, method), call});
    }
    template <class Message, class Method>
    void RemoveHandler(const engine::Tracked* owner, Method method) {
        RemoveHandler(typeid(Message), engine::HandlerId::Of(owner, method));
    }

    void HandleRelayEvent(std::uint8_t eventCode, std::span<const std::uint8_t> content,
                          std::uint32_t senderId) override;

    engine::Signal<NetworkStatus> OnStatusChanged;
    engine::Signal<> OnPlayerDisconnected;

private:
    struct Handler {
        const std::type_info* messageClass;
        engine::HandlerId id;
        std::function<void(const NetworkMessage&)> call;
    };

    void OnCreated() override;

    void OnConnectedToMaster() override;
    void OnRelayConnectionFailed() override;
    void OnRelayRandomJoinFailed() override;
    void OnJoinedRoom() override;
    void OnCreatedRoom() override;
    void OnRelayCreateRoomFailed() override;
    void OnRelayPlayerConnected(const engine::RelayPlayer& player) override;
    void OnRelayPlayerDisconnected(const engine::RelayPlayer& player) override;

    void StartConnecting();
    engine::Routine DisconnectAfter(float delaySeconds);
    void AnnounceFullRoom();
    void AddHandler(Handler handler);
    void RemoveHandler(const std::type_info& messageClass, const engine::HandlerId& id);
    void CountTraffic(std::size_t bytes);

    static inline engine::Ref<NetworkManager> _instance;

    bool _isConnecting = false;
    bool _isDisconnecting = false;
    std::vector<Handler> _networkMessageHandlers;
    std::string _opponentNickname = "Anonymous";
    /// By the other client, since `_startTime`.
    std::uint64_t _totalBytesSent = 0;
    float _startTime = 0.0f;
};

} // namespace Zelkova
