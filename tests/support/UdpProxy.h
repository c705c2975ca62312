#pragma once

#include "support/LoopbackSocket.h"

#include <atomic>
#include <chrono>
#include <map>
#include <random>
#include <thread>

namespace support {

/// What a datagram suffers on its way through a `UdpProxy`, in either direction.
struct LineQuality {
    std::chrono::milliseconds delay{0};
    /// Up to this much more, so that datagrams overtake each other.
    std::chrono::milliseconds jitter{0};
    /// 0..1.
    double loss = 0.0;
};

/// A bad line on loopback: any number of clients talk to `Port` in place of the server's port.
class UdpProxy {
public:
    explicit UdpProxy(std::uint16_t serverPort, LineQuality quality = {});

    std::uint16_t Port() const { return _front.Port(); }
    /// Nothing passes from now on, as if the other end had been killed.
    void Cut() { _isCut = true; }
    /// Every datagram is lost until the line is back, as if it had dropped out for a while.
    void SetDown(bool isDown) { _isDown = isDown; }

private:
    using Clock = std::chrono::steady_clock;

    struct Delayed {
        const UdpSocket* socket;
        std::uint16_t port;
        std::string bytes;
    };

    void Step();
    void Hold(Delayed datagram);

    std::uint16_t _serverPort;
    LineQuality _quality;
    std::mt19937 _random;
    UdpSocket _front;
    /// By the client's port: the socket that stands for it at the server.
    std::map<std::uint16_t, UdpSocket> _backs;
    std::multimap<Clock::time_point, Delayed> _held;
    std::atomic<bool> _isCut = false;
    std::atomic<bool> _isDown = false;
    std::jthread _thread;
};

} // namespace support
