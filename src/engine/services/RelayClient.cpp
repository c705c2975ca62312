/*
 * Keeps the game's view of a relay connection: whether it is welcomed, in a room, the master, and
 * with whom. Requests are written as frames and queued on a RelayLink, whose thread does the
 * network work. Pump takes the frames that came back, and Handle turns each into a state change
 * followed by a listener callback. Since a callback may disconnect or reconnect, code that goes on
 * after one checks _generation or the state again.
 */
#include "engine/services/RelayClient.h"

#include "engine/core/Log.h"
#include "engine/services/RelayLink.h"

#include <random>
#include <utility>

namespace engine {
namespace {

using relay::FrameReader;
using relay::FrameWriter;
using relay::Notice;
using relay::Request;

// The reason is a number cast from the network, so it may match no case; the empty result then
// means there is nothing to log.
std::string_view Explain(relay::Farewell reason) {
    using enum relay::Farewell;
    switch (reason) {
    case Misbehaved: return "this client broke its rules";
    case AddressFull: return "this address holds as many clients as it may";
    case RelayFull: return "every seat is taken by a match";
    case SeatNeeded: return "this client had waited longest, and a newcomer needed the seat";
    case Idle: return "this client's room waited too long";
    }
    return "";
}

std::uint64_t NewClientKey() {
    std::random_device entropy;
    return std::uniform_int_distribution<std::uint64_t>()(entropy);
}

} // namespace

// The key is drawn once per client, so every Connect of this object introduces itself with the
// same one.
RelayClient::RelayClient(RelayAddress address, std::chrono::milliseconds silenceLimit)
    : _address(std::move(address)), _silenceLimit(silenceLimit), _clientKey(NewClientKey()) {}

// Defined here because RelayLink is incomplete in the header, and unique_ptr needs the full type
// to delete it.
RelayClient::~RelayClient() = default;

void RelayClient::Connect(std::string_view version) {
    Disconnect();
    _link = std::make_unique<RelayLink>(_address, _silenceLimit);
    // Can be sent at once: the link holds queued frames back until it is connected.
    _link->Send(
        FrameWriter(Request::Hello).Number(_clientKey).Text(version).Text(_nickname).Bytes());
}

void RelayClient::Disconnect() {
    _state = {};
    ++_generation;
    if (!_link) return;
    _link->Close();
    // The link is kept, not destroyed, so that its thread can still deliver what was queued. Pump
    // drops it once it has ended.
    _closingLinks.push_back(std::move(_link));
}

void RelayClient::JoinRandomRoom() {
    AskForRoom(Request::JoinRandomRoom);
}

void RelayClient::CreateRoom() {
    AskForRoom(Request::CreateRoom);
}

void RelayClient::AskForRoom(Request request) {
    // A set isConnected implies a link, because Disconnect clears both together. It is set by the
    // relay's welcome, so a request made before that is dropped.
    if (_state.isConnected && !_state.isInRoom) _link->Send(FrameWriter(request).Bytes());
}

void RelayClient::SetRoomVisible(bool isVisible) {
    if (!_state.isInRoom || !_state.isMaster) return;
    _state.isRoomVisible = isVisible;
    SendRoomFlags();
}

void RelayClient::SetRoomOpen(bool isOpen) {
    if (!_state.isInRoom || !_state.isMaster) return;
    _state.isRoomOpen = isOpen;
    SendRoomFlags();
}

// One frame carries both flags, so changing one repeats the other: hiding an open room sends 0 and
// 1.
void RelayClient::SendRoomFlags() {
    _link->Send(FrameWriter(Request::SetRoomFlags)
                    .Number<std::uint8_t>(_state.isRoomVisible)
                    .Number<std::uint8_t>(_state.isRoomOpen)
                    .Bytes());
}

bool RelayClient::RaiseEvent(std::uint8_t eventCode, std::span<const std::uint8_t> content,
                             Delivery delivery) {
    if (!_state.isInRoom || content.size() > relay::MaxContentSize) return false;
    _link->Send(FrameWriter(Request::Event).Number(eventCode).Rest(content).Bytes(),
                delivery == Delivery::Reliable ? relay::ReliableChannel : relay::UnreliableChannel);
    return true;
}

int RelayClient::PlayerCount() const {
    if (!_state.isInRoom) return 0;
    return _state.other ? 2 : 1;
}

void RelayClient::Pump(RelayListener& listener) {
    std::erase_if(_closingLinks, [](const auto& link) { return link->HasEnded(); });
    if (!_link) return;

    // Asked first, so that a link's last frames are reported before its end.
    const bool hasEnded = _link->HasEnded();
    const unsigned generation = _generation;
    for (const relay::Frame& frame : _link->TakeReceived()) {
        try {
            Handle(frame, listener);
        } catch (const std::exception& exception) {
            // The frames behind this one are reliable too.
            Log::Error("Exception in a relay callback: {}", exception.what());
        }
        // The callback ended this connection. The frames left belong to the old link, and _link
        // may be null or a new one by now.
        if (generation != _generation) return;
    }
    if (hasEnded) HandleLinkLost(listener);
}

void RelayClient::Handle(const relay::Frame& frame, RelayListener& listener) {
    FrameReader reader(frame);
    // A notice that matches no case is ignored.
    switch (const auto notice = reader.Number<Notice>()) {
    case Notice::Welcome: _state.isConnected = true; return listener.OnConnectedToMaster();
    case Notice::JoinFailed: return listener.OnRelayRandomJoinFailed();
    case Notice::CreateFailed: return listener.OnRelayCreateRoomFailed();
    case Notice::Created: return HandleCreated(listener);
    case Notice::Joined:
    case Notice::PlayerEntered: return HandleMeeting(notice, reader, listener);
    case Notice::PlayerLeft: return HandlePlayerLeft(listener);
    case Notice::Event: return HandleEvent(reader, listener);
    }
}

void RelayClient::HandleCreated(RelayListener& listener) {
    _state.isInRoom = true;
    _state.isMaster = true;
    listener.OnCreatedRoom();
    // OnCreatedRoom may have disconnected, and then there is no room to report as joined.
    if (_state.isInRoom) listener.OnJoinedRoom();
}

void RelayClient::HandleMeeting(Notice notice, FrameReader& reader, RelayListener& listener) {
    // Braced initializers run from left to right, so the id is read before the nickname, as the
    // frame has them.
    const RelayPlayer player{.id = reader.Number<std::uint32_t>(), .nickname = reader.Text()};
    // Checked before any state changes, so a truncated frame has no effect. The master flag is
    // left alone below: it is already true for the room's creator and false for a newcomer.
    if (!reader.IsComplete()) return;
    _state.isInRoom = true;
    _state.other = player;
    if (notice == Notice::Joined) return listener.OnJoinedRoom();
    listener.OnRelayPlayerConnected(player);
}

void RelayClient::HandleEvent(FrameReader& reader, RelayListener& listener) const {
    const auto senderId = reader.Number<std::uint32_t>();
    const auto eventCode = reader.Number<std::uint8_t>();
    const auto content = reader.Rest();
    // An unreliable event can overtake its sender's arrival, or trail the departure.
    if (!reader.IsComplete() || !_state.other || _state.other->id != senderId) return;
    listener.HandleRelayEvent(eventCode, content, senderId);
}

void RelayClient::HandlePlayerLeft(RelayListener& listener) {
    // Cleared before the callback, so the player count no longer includes the one who left. A
    // repeated notice finds nobody and reports nothing.
    const auto player = std::exchange(_state.other, std::nullopt);
    if (!player) return;
    _state.isMaster = true;
    listener.OnRelayPlayerDisconnected(*player);
}

void RelayClient::HandleLinkLost(RelayListener& listener) {
    if (const std::string_view reason = Explain(_link->Reason()); !reason.empty()) {
        Log::Warning("The relay closed the connection: {}", reason);
    }
    // Disconnect resets the whole state, so the other player is carried across it for
    // HandlePlayerLeft to report. isInRoom stays false, which makes the player count 0 during that
    // callback.
    auto other = std::move(_state.other);
    Disconnect();
    _state.other = std::move(other);
    // Taken after Disconnect, which raises the count itself. If the callback then connects anew,
    // reporting a failure would wrongly concern the new connection.
    const unsigned generation = _generation;
    HandlePlayerLeft(listener);
    if (generation == _generation) listener.OnRelayConnectionFailed();
}

} // namespace engine
