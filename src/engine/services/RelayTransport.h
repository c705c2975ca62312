#pragma once

#include "engine/services/RelayProtocol.h"

#include <enet/enet.h>

#include <chrono>
#include <memory>

/// How both ends of a relay link use ENet. For source files only.
namespace engine::relay {

using Host = std::unique_ptr<ENetHost, decltype(&enet_host_destroy)>;
using Packet = std::unique_ptr<ENetPacket, decltype(&enet_packet_destroy)>;

/// None when the address is taken. A client passes no address.
inline Host CreateHost(const ENetAddress* address, std::size_t peerCount) {
    [[maybe_unused]] static const int initialized = enet_initialize();
    Host host(enet_host_create(address, peerCount, ChannelCount, 0, 0), &enet_host_destroy);
    if (!host) return host;
    // Left alone, ENet lets any peer make it reserve 32 MB.
    host->maximumPacketSize = 8 * MaxContentSize;
    host->maximumWaitingData = 1024 * MaxContentSize;
    return host;
}

inline void ConfigurePeer(ENetPeer& peer, std::chrono::milliseconds silenceLimit) {
    const auto limit = static_cast<enet_uint32>(silenceLimit.count());
    enet_peer_timeout(&peer, 0, limit, limit);
    // Left alone, ENet takes jitter for congestion and discards unreliable packets.
    enet_peer_throttle_configure(&peer, ENET_PEER_PACKET_THROTTLE_INTERVAL,
                                 ENET_PEER_PACKET_THROTTLE_ACCELERATION, 0);
}

inline void Send(ENetPeer& peer, const Frame& frame, std::uint8_t channel = ReliableChannel) {
    const enet_uint32 flags = channel == ReliableChannel ? ENET_PACKET_FLAG_RELIABLE : 0;
    ENetPacket* packet = enet_packet_create(frame.data(), frame.size(), flags);
    if (packet && enet_peer_send(&peer, channel, packet) != 0) enet_packet_destroy(packet);
}

/// Waits at most `wait` for traffic, then hands `handle` every event that is ready.
template <class Handler>
void Service(ENetHost& host, std::chrono::milliseconds wait, Handler handle) {
    ENetEvent event{};
    int result = enet_host_service(&host, &event, static_cast<enet_uint32>(wait.count()));
    for (; result > 0; result = enet_host_check_events(&host, &event)) {
        const Packet owned(event.packet, &enet_packet_destroy);
        handle(event);
    }
}

} // namespace engine::relay
