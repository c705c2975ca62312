#pragma once

#include "engine/services/RelayProtocol.h"

#include <enet/enet.h>

#include <chrono>
#include <memory>

/// How both ends of a relay link use ENet. For source files only.
namespace engine::relay {

using Host = std::unique_ptr<ENetHost, decltype(&enet_host_destroy)>;
using Packet = std::unique_ptr<ENetPacket, decltype(&enet_packet_destroy)>;

/// Starts ENet on first use, with an allocator of its own for the records that it makes for each
/// packet. None when the address is taken. A client passes no address.
Host CreateHost(const ENetAddress* address, std::size_t peerCount);

void ConfigurePeer(ENetPeer& peer, std::chrono::milliseconds silenceLimit);

void Send(ENetPeer& peer, const Frame& frame, std::uint8_t channel = ReliableChannel);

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
