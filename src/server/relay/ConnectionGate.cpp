/*
 * Limits how many connections strangers can leave half open on an ENet host. The intercept looks
 * at datagrams as they arrive and drops a connection request whose sender already has too many
 * peers waiting for confirmation, while `Sweep` resets the peers that have waited too long. Both
 * take the waiting peers from the host's own array, so they share no tally that could drift from
 * ENet's state.
 */
#include "server/relay/ConnectionGate.h"

#include <algorithm>
#include <span>

namespace server {
namespace {

enet_uint16 ReadBigEndian16(const enet_uint8* bytes) {
    return static_cast<enet_uint16>(bytes[0] << 8 | bytes[1]);
}

/// A datagram from nobody's peer slot whose first command opens a connection. ENet reads no other
/// command from such a datagram.
bool IsConnectionRequest(const enet_uint8* data, std::size_t size) {
    // The two bytes of the header must be there before they are read.
    if (size < sizeof(enet_uint16)) return false;
    const enet_uint16 header = ReadBigEndian16(data);
    const bool hasSentTime = (header & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) != 0;
    // The first command follows the header, whose sent time is optional: it begins at byte 4 with
    // one and at byte 2 without.
    const std::size_t headerSize = hasSentTime ? sizeof(ENetProtocolHeader) : sizeof(enet_uint16);
    const auto peerId =
        header & ~(ENET_PROTOCOL_HEADER_FLAG_MASK | ENET_PROTOCOL_HEADER_SESSION_MASK);
    // The size is compared before the command byte is read, so a datagram that ends with its
    // header is no request. The mask strips the command's flags, such as the one asking for an
    // acknowledgement.
    return peerId == ENET_PROTOCOL_MAXIMUM_PEER_ID && size > headerSize &&
           (data[headerSize] & ENET_PROTOCOL_COMMAND_MASK) == ENET_PROTOCOL_COMMAND_CONNECT;
}

bool IsUnconfirmed(const ENetPeer& peer) {
    return peer.state == ENET_PEER_STATE_ACKNOWLEDGING_CONNECT;
}

int ENET_CALLBACK TurnAwayExcessRequests(ENetHost* host, ENetEvent*) {
    if (!IsConnectionRequest(host->receivedData, host->receivedDataLength)) return 0;
    const ENetAddress& from = host->receivedAddress;
    const std::span peers(host->peers, host->peerCount);
    std::size_t fromHost = 0;
    std::size_t fromAddress = 0;
    for (const ENetPeer& peer : peers) {
        if (!IsUnconfirmed(peer) || peer.address.host != from.host) continue;
        ++fromHost;
        if (peer.address.port == from.port) ++fromAddress;
    }
    // The counts leave out the request at hand: with two connections waiting from one address and
    // port, the third request is dropped.
    const bool isTurnedAway = fromAddress >= ConnectionGate::MaxUnconfirmedPerAddress ||
                              fromHost >= ConnectionGate::MaxUnconfirmedPerHost;
    // 1 drops the datagram unread.
    return isTurnedAway ? 1 : 0;
}

void Append(std::string& datagram, const void* field, std::size_t size) {
    datagram.append(static_cast<const char*>(field), size);
}

} // namespace

// Sized once, one entry for each slot, since `Sweep` indexes it by the host's peer slots.
ConnectionGate::ConnectionGate(ENetHost& host) : _host(host), _unconfirmedSince(host.peerCount) {
    _host.intercept = &TurnAwayExcessRequests;
}

void ConnectionGate::Sweep(Clock::time_point now) {
    for (std::size_t slot = 0; slot < _host.peerCount; ++slot) {
        ENetPeer& peer = _host.peers[slot];
        std::optional<Clock::time_point>& since = _unconfirmedSince[slot];
        if (!IsUnconfirmed(peer)) {
            // A confirmed or freed slot loses its time, so that its next stranger gets the full
            // limit.
            since.reset();
        } else if (!since) {
            // Time runs from the first sweep that sees the connection, not from its request: one
            // first seen at 10.0 s is reset by the first sweep at 11.0 s or later.
            since = now;
        } else if (now - *since >= ConfirmationLimit) {
            // Resetting sends nothing: the stranger, or whoever it claimed to be, hears no more.
            enet_peer_reset(&peer);
            since.reset();
        }
    }
}

std::string ConnectionRequest(std::uint32_t connectId) {
    const ENetProtocolHeader header{
        .peerID = ENET_HOST_TO_NET_16(enet_uint16{ENET_PROTOCOL_MAXIMUM_PEER_ID} |
                                      enet_uint16{ENET_PROTOCOL_HEADER_FLAG_SENT_TIME}),
        .sentTime = 0};
    ENetProtocolConnect connect{};
    connect.header = {.command = enet_uint8{ENET_PROTOCOL_COMMAND_CONNECT} |
                                 enet_uint8{ENET_PROTOCOL_COMMAND_FLAG_ACKNOWLEDGE},
                      .channelID = 0xFF,
                      .reliableSequenceNumber = ENET_HOST_TO_NET_16(1)};
    connect.outgoingPeerID = 0;
    connect.incomingSessionID = 0xFF;
    connect.outgoingSessionID = 0xFF;
    connect.mtu = ENET_HOST_TO_NET_32(ENET_HOST_DEFAULT_MTU);
    connect.windowSize = ENET_HOST_TO_NET_32(ENET_PROTOCOL_MAXIMUM_WINDOW_SIZE);
    connect.channelCount = ENET_HOST_TO_NET_32(2);
    connect.packetThrottleInterval = ENET_HOST_TO_NET_32(ENET_PEER_PACKET_THROTTLE_INTERVAL);
    connect.packetThrottleAcceleration =
        ENET_HOST_TO_NET_32(ENET_PEER_PACKET_THROTTLE_ACCELERATION);
    connect.packetThrottleDeceleration =
        ENET_HOST_TO_NET_32(ENET_PEER_PACKET_THROTTLE_DECELERATION);
    // Left in the host's byte order, as ENet only echoes and compares it.
    connect.connectID = connectId;
    std::string datagram;
    Append(datagram, &header, sizeof header);
    Append(datagram, &connect, sizeof connect);
    return datagram;
}

} // namespace server
