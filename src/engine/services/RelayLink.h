#pragma once

#include "engine/services/RelayAddress.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace engine {

/// One connection to a relay. It runs on a thread of its own, so that the relay keeps hearing from
/// it while the game spends seconds in one frame.
class RelayLink {
public:
    /// Starts connecting. The link ends when the relay stays silent for `silenceLimit`.
    RelayLink(RelayAddress address, std::chrono::milliseconds silenceLimit);

    /// Frames sent before the connection stands wait for it.
    void Send(relay::Frame frame, std::uint8_t channel = relay::ReliableChannel);
    std::vector<relay::Frame> TakeReceived();

    /// Delivers what was sent reliably, then ends. Destruction does the same and waits for it.
    void Close() { _thread.request_stop(); }
    bool HasEnded() const { return _hasEnded; }
    /// What the relay said when it closed the link; 0 while it has not.
    relay::Farewell Reason() const { return _reason; }

private:
    class Session;

    struct Outgoing {
        relay::Frame frame;
        std::uint8_t channel;
    };

    std::mutex _mutex;
    std::vector<Outgoing> _outgoing;
    std::vector<relay::Frame> _received;
    std::atomic<bool> _hasEnded = false;
    std::atomic<relay::Farewell> _reason{};
    std::jthread _thread;
};

} // namespace engine
