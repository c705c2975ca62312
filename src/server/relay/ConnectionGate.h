#pragma once

#include <enet/enet.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace server {

/// Keeps strangers who never finish connecting from holding the relay's peer slots, and from
/// using the relay to flood an address that they put in place of their own. ENet answers a
/// connection request within its service call, before the relay sees it, so the gate turns
/// requests away as they arrive and forgets unconfirmed connections soon after.
///
/// ENet answers a request at once and again when half a second has passed without a
/// confirmation; forgetting the connection before the third answer keeps it at two answers of
/// about the request's size each.
class ConnectionGate {
public:
    using Clock = std::chrono::steady_clock;

    /// Connections that one address (host and port) may have waiting for confirmation at once. A
    /// client opens one connection from each socket.
    static constexpr std::size_t MaxUnconfirmedPerAddress = 2;
    /// Connections that one host may have waiting at once over all its ports: a flood from many
    /// sockets of one machine then leaves three quarters of the slots to everyone else, while
    /// players behind one router who connect together are at worst kept for a resend or two.
    static constexpr std::size_t MaxUnconfirmedPerHost = 256;
    static constexpr auto ConfirmationLimit = std::chrono::seconds(1);

    /// Serves as the host's intercept for as long as the host lives.
    explicit ConnectionGate(ENetHost& host);
    ConnectionGate(const ConnectionGate&) = delete;
    ConnectionGate& operator=(const ConnectionGate&) = delete;

    /// Forgets, without a word, the connections unconfirmed for too long. Call after each service.
    void Sweep(Clock::time_point now);

private:
    ENetHost& _host;
    /// By peer slot.
    std::vector<std::optional<Clock::time_point>> _unconfirmedSince;
};

/// The datagram that opens a connection to an ENet host, as its first request would look, for
/// tests and benchmarks that play a stranger.
std::string ConnectionRequest(std::uint32_t connectId);

} // namespace server
