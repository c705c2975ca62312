/*
 * Runs one ENet connection to a relay on a thread of its own. The Session alone touches the ENet
 * host and peer; other threads meet it only through the outgoing and received queues, which _mutex
 * guards, and through the stop request, the reason and _hasEnded. It dials, waits for the
 * connection, then alternates between sending and receiving until the relay ends the link or a
 * stop is requested, in which case it says goodbye first.
 */
#include "engine/services/RelayLink.h"

#include "engine/services/RelayTransport.h"

#include <utility>

namespace engine {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto PollInterval = 2ms;
constexpr auto CloseLimit = 3s;

} // namespace

/// The link thread's side of the connection.
class RelayLink::Session {
public:
    explicit Session(RelayLink& link) : _link(link) {}

    void Run(const RelayAddress& address, std::chrono::milliseconds silenceLimit,
             const std::stop_token& stop) {
        if (!Dial(address)) return;
        const auto connectDeadline = Clock::now() + silenceLimit;
        while (_state == State::Connecting) {
            // Giving up here skips HangUp, so frames queued before the connection stood are never
            // sent.
            if (stop.stop_requested() || Clock::now() > connectDeadline) return;
            Receive();
        }
        if (_state == State::Connected) relay::ConfigurePeer(*_peer, silenceLimit);
        while (_state == State::Connected && !stop.stop_requested()) {
            SendQueued();
            Receive();
        }
        // Reached in this state only after a stop request; a link that the relay ended needs no
        // goodbye.
        if (_state == State::Connected) HangUp();
    }

private:
    enum class State { Connecting, Connected, Ended };

    // Looking up the host name may block, which is harmless on this thread. Success only means
    // that an attempt has begun: the connection itself is reported later, as an event in Receive.
    bool Dial(const RelayAddress& address) {
        ENetAddress remote{.host = 0, .port = address.port};
        if (!_host || enet_address_set_host(&remote, address.host.c_str()) != 0) return false;
        _peer = enet_host_connect(_host.get(), &remote, relay::ChannelCount, 0);
        return _peer != nullptr;
    }

    /// What was sent reliably is waited for as long as the relay keeps answering: ENet ends the
    /// link once it falls silent for the silence limit, however bad the line. Only the goodbye
    /// itself, whose acknowledgement may never come, is waited for no longer than the close limit.
    void HangUp() {
        // Picks up frames queued since the loop last sent, such as an event raised just before
        // disconnecting.
        SendQueued();
        enet_peer_disconnect_later(_peer, 0);
        // ENet leaves this peer state once everything queued has been sent and acknowledged, and
        // only then sends the disconnect itself.
        while (_state != State::Ended && _peer->state == ENET_PEER_STATE_DISCONNECT_LATER)
            Receive();
        const auto deadline = Clock::now() + CloseLimit;
        while (_state != State::Ended && Clock::now() < deadline)
            Receive();
    }

    void SendQueued() {
        const std::scoped_lock lock(_link._mutex);
        for (const auto& [frame, channel] : _link._outgoing)
            relay::Send(*_peer, frame, channel);
        _link._outgoing.clear();
    }

    void Receive() {
        relay::Service(*_host, PollInterval, [this](const ENetEvent& event) {
            if (event.type == ENET_EVENT_TYPE_CONNECT) _state = State::Connected;
            if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
                _state = State::Ended;
                // The relay passes its reason as the event's plain number, so the value need not
                // be one that Farewell lists.
                _link._reason = static_cast<relay::Farewell>(event.data);
            }
            if (event.type != ENET_EVENT_TYPE_RECEIVE) return;
            const ENetPacket& packet = *event.packet;
            const std::scoped_lock lock(_link._mutex);
            // The bytes are copied, so the frame does not depend on the life of ENet's packet.
            _link._received.emplace_back(packet.data, packet.data + packet.dataLength);
        });
    }

    RelayLink& _link;
    relay::Host _host = relay::CreateHost(nullptr, 1);
    // Owned by the host and freed with it.
    ENetPeer* _peer = nullptr;
    State _state = State::Connecting;
};

RelayLink::RelayLink(RelayAddress address, std::chrono::milliseconds silenceLimit)
    : _thread([this, address = std::move(address), silenceLimit](const std::stop_token& stop) {
          Session(*this).Run(address, silenceLimit, stop);
          // Set after the Session is gone and its last frame is queued. Whoever sees it true and
          // then calls TakeReceived therefore misses nothing.
          _hasEnded = true;
      }) {}

void RelayLink::Send(relay::Frame frame, std::uint8_t channel) {
    const std::scoped_lock lock(_mutex);
    _outgoing.push_back({std::move(frame), channel});
}

std::vector<relay::Frame> RelayLink::TakeReceived() {
    const std::scoped_lock lock(_mutex);
    // Swaps in an empty queue under the lock, so the caller can work through the frames without
    // holding up the link thread.
    return std::exchange(_received, {});
}

} // namespace engine
