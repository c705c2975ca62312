#include "server/relay/RelayServer.h"

#include "engine/services/RelayTransport.h"
#include "server/relay/ConnectionGate.h"
#include "server/relay/RelayRooms.h"
#include "server/relay/SocketBatch.h"

#include <malloc.h>

#include <algorithm>
#include <numeric>
#include <utility>

namespace server {
namespace {

using namespace std::chrono_literals;
using namespace engine::relay;
using Clock = std::chrono::steady_clock;
using ClientId = RelayRooms::ClientId;

constexpr auto PollInterval = 10ms;
/// Each round looks at every peer slot, twice: spread over what a millisecond brings, rather than
/// over the few datagrams that come between two rounds, that cost a busy relay a tenth of its
/// time. Events wait a millisecond longer at most, and not at all while the relay is behind.
constexpr auto RoundInterval = 1ms;
/// Far below the gate's confirmation limit, so that it still forgets before ENet's third answer;
/// looking over every peer slot at each step cost the relay a twentieth of its time.
constexpr auto SweepInterval = 10ms;
constexpr auto ReviewInterval = 1s;
constexpr int BurstSeconds = 2;
/// What ENet keeps for each packet besides its bytes, as near as matters.
constexpr std::size_t PacketOverhead = sizeof(ENetPacket) + sizeof(ENetOutgoingCommand);
/// All clients share one socket; ENet's own 256 KB overflow when a few hundred send at once.
constexpr int SocketBufferSize = 4 << 20;

} // namespace

/// Connects `RelayRooms` to the network and keeps each client within its limits.
class RelayServer::Loop {
public:
    Loop(Host host, const RelaySettings& settings)
        : _queuedBySlot(host->peerCount), _host(std::move(host)), _gate(*_host), _sockets(*_host),
          _settings(settings),
          _rooms([this](ClientId to, const Frame& frame, std::uint8_t channel) {
              Client& client = _clients.at(to);
              Note(client, FrameReader(frame).Number<Notice>());
              Queue(client, frame, channel);
          }) {}

    ~Loop() {
        enet_host_flush(_host.get());
        for (const auto& [id, client] : _clients)
            enet_peer_disconnect_now(client.peer, 0);
    }

    std::uint16_t Port() const { return _host->address.port; }
    std::size_t RoomCount() const { return _rooms.RoomCount(); }
    std::size_t ClientCount() const { return _clients.size(); }
    std::size_t QueuedBytes() const {
        return std::accumulate(_queuedBySlot.begin(), _queuedBySlot.end(), std::size_t{0});
    }

    void Step() {
        if (!_sockets.IsBehind()) std::this_thread::sleep_until(_lastFlush + RoundInterval);
        // Before the service too, so that a late step cannot let ENet answer a third time.
        SweepGate(Clock::now());
        _sockets.Service(PollInterval, [this](const ENetEvent& event) {
            if (event.type == ENET_EVENT_TYPE_CONNECT) Admit(*event.peer);
            if (event.type == ENET_EVENT_TYPE_DISCONNECT) Forget(*event.peer);
            if (event.type == ENET_EVENT_TYPE_RECEIVE) Receive(event);
        });
        _now = Clock::now();
        SweepGate(_now);
        DropOverfull();
        if (_now >= _nextReview) Review(_now);
        _sockets.Flush();
        _lastFlush = Clock::now();
    }

private:
    struct Client {
        ClientId id;
        ENetPeer* peer;
        /// Its IP address, as ENet keeps it.
        enet_uint32 host;
        Clock::time_point greetingDeadline;
        int frameAllowance;
        /// Since when it has had nobody in its room, or no room; none while it has a partner.
        std::optional<Clock::time_point> aloneSince;
        /// Its last event, or the meeting of its room's two.
        Clock::time_point lastActive;
        bool isOverfull = false;
    };

    int BurstSize() const { return BurstSeconds * _settings.maxFramesPerSecond; }

    void SweepGate(Clock::time_point now) {
        if (now - _lastSweep < SweepInterval) return;
        _gate.Sweep(now);
        _lastSweep = now;
    }

    void Admit(ENetPeer& peer) {
        Forget(peer);
        const enet_uint32 host = peer.address.host;
        if (SeatsOf(host) >= _settings.maxClientsPerAddress) {
            return Close(peer, Farewell::AddressFull);
        }
        if (_clients.size() >= _settings.maxClients && !LetLongestWaitingGo()) {
            return Close(peer, Farewell::RelayFull);
        }
        ConfigurePeer(peer, _settings.silenceLimit);
        const auto now = Clock::now();
        ++_lastId;
        // Its record stays where it is until it is erased.
        peer.data = &_clients[_lastId];
        _clients[_lastId] = {.id = _lastId,
                             .peer = &peer,
                             .host = host,
                             .greetingDeadline = now + _settings.silenceLimit,
                             .frameAllowance = BurstSize(),
                             .aloneSince = now,
                             .lastActive = now};
        ++_clientsByHost[host];
    }

    std::size_t SeatsOf(enet_uint32 host) const {
        const auto found = _clientsByHost.find(host);
        return found == _clientsByHost.end() ? 0 : found->second;
    }

    /// Whoever has waited longest with nobody in its room gives its seat up. Players in a room of
    /// two keep theirs.
    bool LetLongestWaitingGo() {
        const Client* longest = nullptr;
        for (const auto& [id, client] : _clients) {
            if (!client.aloneSince) continue;
            if (!longest || *client.aloneSince < *longest->aloneSince) longest = &client;
        }
        if (!longest) return false;
        Drop(*longest->peer, Farewell::SeatNeeded);
        return true;
    }

    /// The rooms' changes show in the notices that announce them.
    void Note(Client& client, Notice notice) const {
        switch (notice) {
        case Notice::Joined:
        case Notice::PlayerEntered:
            client.aloneSince.reset();
            client.lastActive = _now;
            return;
        case Notice::PlayerLeft: client.aloneSince = _now; return;
        default: return;
        }
    }

    void Receive(const ENetEvent& event) {
        if (!event.peer->data) return;
        Client& client = *static_cast<Client*>(event.peer->data);
        const std::span frame(event.packet->data, event.packet->dataLength);
        if (--client.frameAllowance < 0 || !_rooms.Handle(client.id, frame, event.channelID)) {
            return Drop(*event.peer, Farewell::Misbehaved);
        }
        // The quiet limit is minutes: the end of the last step is near enough.
        if (FrameReader(frame).Number<Request>() == Request::Event) client.lastActive = _now;
    }

    /// ENet frees a packet once it is acknowledged or its peer is gone, and then takes it off the
    /// count of its client's slot.
    void Queue(Client& client, const Frame& frame, std::uint8_t channel) {
        if (client.isOverfull) return;
        std::size_t& queued = _queuedBySlot[client.peer->incomingPeerID];
        const enet_uint32 flags = channel == ReliableChannel ? ENET_PACKET_FLAG_RELIABLE : 0;
        ENetPacket* const packet = enet_packet_create(frame.data(), frame.size(), flags);
        if (!packet) return;
        packet->userData = &queued;
        packet->freeCallback = [](ENetPacket* sent) {
            *static_cast<std::size_t*>(sent->userData) -= sent->dataLength + PacketOverhead;
        };
        queued += packet->dataLength + PacketOverhead;
        if (enet_peer_send(client.peer, channel, packet) != 0) enet_packet_destroy(packet);
        // It is dropped outside the rooms' step that is sending to it.
        if (queued > _settings.maxQueuedBytes && !client.isOverfull) {
            client.isOverfull = true;
            _overfull.push_back(client.id);
        }
    }

    /// A client that has stopped reading would otherwise hold the relay's memory until it falls
    /// silent for good.
    void DropOverfull() {
        if (_overfull.empty()) return;
        // Whoever left meanwhile is gone already.
        for (const ClientId id : std::exchange(_overfull, {})) {
            if (const auto found = _clients.find(id); found != _clients.end())
                Drop(*found->second.peer, Farewell::Misbehaved);
        }
        // The allocator keeps what ENet frees for later, unless told to return it.
        malloc_trim(0);
    }

    void Review(Clock::time_point now) {
        _nextReview = now + ReviewInterval;
        std::vector<std::pair<ENetPeer*, Farewell>> unwanted;
        for (auto& [id, client] : _clients) {
            client.frameAllowance =
                std::min(client.frameAllowance + _settings.maxFramesPerSecond, BurstSize());
            if (now > client.greetingDeadline && !_rooms.HasGreeted(id)) {
                unwanted.emplace_back(client.peer, Farewell::Misbehaved);
            } else if (IsIdle(id, client, now)) {
                unwanted.emplace_back(client.peer, Farewell::Idle);
            }
        }
        for (const auto& [peer, farewell] : unwanted)
            Drop(*peer, farewell);
    }

    /// Both members of a quiet room are idle alike.
    bool IsIdle(ClientId id, const Client& client, Clock::time_point now) const {
        if (client.aloneSince) return now - *client.aloneSince > _settings.waitLimit;
        const std::optional<ClientId> partner = _rooms.PartnerOf(id);
        const auto lastActive = partner
                                    ? std::max(client.lastActive, _clients.at(*partner).lastActive)
                                    : client.lastActive;
        return now - lastActive > _settings.quietLimit;
    }

    void Drop(ENetPeer& peer, Farewell farewell) {
        Forget(peer);
        Close(peer, farewell);
    }

    static void Close(ENetPeer& peer, Farewell farewell) {
        enet_peer_disconnect_now(&peer, static_cast<enet_uint32>(farewell));
    }

    void Forget(ENetPeer& peer) {
        if (!peer.data) return;
        const auto* const client = static_cast<const Client*>(std::exchange(peer.data, nullptr));
        const ClientId id = client->id;
        if (--_clientsByHost[client->host] == 0) _clientsByHost.erase(client->host);
        _clients.erase(id);
        _rooms.Remove(id);
    }

    /// Bytes that ENet holds for each peer slot. Its packets point here, so it outlives the host.
    std::vector<std::size_t> _queuedBySlot;
    Host _host;
    ConnectionGate _gate;
    SocketBatch _sockets;
    RelaySettings _settings;
    /// ENet reuses its peer slots; ids are never reused. A slot's data is its client.
    ClientId _lastId = 0;
    std::unordered_map<ClientId, Client> _clients;
    std::unordered_map<enet_uint32, std::size_t> _clientsByHost;
    /// Those marked overfull since the last step.
    std::vector<ClientId> _overfull;
    RelayRooms _rooms;
    Clock::time_point _now = Clock::now();
    Clock::time_point _nextReview;
    Clock::time_point _lastSweep;
    Clock::time_point _lastFlush;
};

std::unique_ptr<RelayServer> RelayServer::Start(const RelaySettings& settings) {
    ENetAddress address{.host = 0, .port = settings.port};
    if (enet_address_set_host(&address, settings.bindAddress.c_str()) != 0) return nullptr;
    Host host = CreateHost(&address, settings.maxClients + settings.spareSlots);
    if (!host) return nullptr;
    enet_socket_set_option(host->socket, ENET_SOCKOPT_RCVBUF, SocketBufferSize);
    enet_socket_set_option(host->socket, ENET_SOCKOPT_SNDBUF, SocketBufferSize);
    return std::make_unique<RelayServer>(std::make_unique<Loop>(std::move(host), settings));
}

RelayServer::RelayServer(std::unique_ptr<Loop> loop)
    : _loop(std::move(loop)), _port(_loop->Port()), _thread([this](const std::stop_token& stop) {
          while (!stop.stop_requested()) {
              _loop->Step();
              _roomCount = _loop->RoomCount();
              _clientCount = _loop->ClientCount();
              _queuedBytes = _loop->QueuedBytes();
          }
      }) {}

RelayServer::~RelayServer() = default;

} // namespace server
