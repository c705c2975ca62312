#pragma once

#include "engine/services/RelayAddress.h"

#include <chrono>
#include <memory>

namespace engine {

class RelayLink;

/// The other member of a room.
struct RelayPlayer {
    std::uint32_t id = 0;
    std::string nickname;
};

enum class Delivery {
    /// Arrives, and in order with other reliable events and the room callbacks.
    Reliable,
    /// May be lost, but never arrives after a later unreliable event.
    Unreliable,
};

/// What a `RelayClient` reports, always from within its `Pump`. A callback may call the client.
class RelayListener {
public:
    virtual ~RelayListener() = default;

    virtual void OnConnectedToMaster() {}
    /// The relay could not be reached, or was lost. The client is disconnected.
    virtual void OnRelayConnectionFailed() {}
    virtual void OnRelayRandomJoinFailed() {}
    /// Followed by `OnJoinedRoom`; the player count is 1 in both.
    virtual void OnCreatedRoom() {}
    /// There is a room to join by now.
    virtual void OnRelayCreateRoomFailed() {}
    virtual void OnJoinedRoom() {}
    /// Only the player who was waiting gets this.
    virtual void OnRelayPlayerConnected(const RelayPlayer& /*player*/) {}
    /// This client is the master by now. When it is the relay that was lost, the player count is 0
    /// and `OnRelayConnectionFailed` follows.
    virtual void OnRelayPlayerDisconnected(const RelayPlayer& /*player*/) {}
    virtual void HandleRelayEvent(std::uint8_t /*eventCode*/,
                                  std::span<const std::uint8_t> /*content*/,
                                  std::uint32_t /*senderId*/) {}
};

/// Meets another player in a room of two on a relay and exchanges events with them. Nothing here
/// blocks, and what the getters say changes only in `Pump`, `Connect` and `Disconnect`.
class RelayClient {
public:
    /// A relay that stays silent for `silenceLimit` counts as unreachable or lost.
    explicit RelayClient(RelayAddress address,
                         std::chrono::milliseconds silenceLimit = std::chrono::seconds(6));
    ~RelayClient();

    /// Takes effect at the next `Connect`.
    void SetNickname(std::string nickname) { _nickname = std::move(nickname); }
    /// Ends any earlier connection. Only clients with equal versions meet.
    void Connect(std::string_view version);
    /// Leaves the room; reliable events already raised still arrive. No callback follows.
    void Disconnect();

    /// Ignored unless connected and outside a room.
    void JoinRandomRoom();
    void CreateRoom();
    /// A room is offered to others while it is both visible and open. The master decides.
    void SetRoomVisible(bool isVisible);
    void SetRoomOpen(bool isOpen);

    /// Copies the content and sends it to the other member. False, and nothing is sent, outside a
    /// room or with more than `relay::MaxContentSize` bytes.
    bool RaiseEvent(std::uint8_t eventCode, std::span<const std::uint8_t> content,
                    Delivery delivery);

    bool IsConnected() const { return _state.isConnected; }
    bool IsMasterClient() const { return _state.isMaster; }
    /// 0 outside a room.
    int PlayerCount() const;
    const std::optional<RelayPlayer>& OtherPlayer() const { return _state.other; }

    /// Reports what has arrived since the last call.
    void Pump(RelayListener& listener);

private:
    struct State {
        bool isConnected = false;
        bool isInRoom = false;
        bool isMaster = false;
        bool isRoomVisible = true;
        bool isRoomOpen = true;
        std::optional<RelayPlayer> other;
    };

    void AskForRoom(relay::Request request);
    void SendRoomFlags();
    void Handle(const relay::Frame& frame, RelayListener& listener);
    void HandleCreated(RelayListener& listener);
    void HandleMeeting(relay::Notice notice, relay::FrameReader& reader, RelayListener& listener);
    void HandleEvent(relay::FrameReader& reader, RelayListener& listener) const;
    void HandlePlayerLeft(RelayListener& listener);
    void HandleLinkLost(RelayListener& listener);

    RelayAddress _address;
    std::chrono::milliseconds _silenceLimit;
    std::uint64_t _clientKey;
    std::string _nickname;
    State _state;
    std::unique_ptr<RelayLink> _link;
    std::vector<std::unique_ptr<RelayLink>> _closingLinks;
    /// Counts disconnects, to notice that a callback has ended the connection being reported on.
    unsigned _generation = 0;
};

} // namespace engine
