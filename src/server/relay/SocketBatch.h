#pragma once

#include "engine/services/RelayTransport.h"

#include <sys/socket.h>

#include <netinet/in.h>

#include <chrono>
#include <optional>
#include <vector>

namespace server {

/// Moves the datagrams of one ENet host many to a system call: ENet makes one for each, and those
/// calls were most of a busy relay's time. This program defines ENet's socket calls itself, and
/// ENet makes them through the program's symbols: while the batch services its host, on the
/// thread that does so, they read the host's socket a batch at a time, and while it flushes they
/// hold what ENet sends for one call at the end. Every other socket they serve one datagram at a
/// time, as ENet's own do.
///
/// A service reads one batch and then returns before ENet answers anything, so that each peer's
/// acknowledgements leave in one datagram with the events passed on to it meanwhile.
class SocketBatch {
public:
    /// ENet reads at most 256 datagrams in one service and then answers them; one fewer lets it
    /// see the batch end first.
    static constexpr std::size_t MaxReceived = 255;
    /// sendmmsg takes at most 1024.
    static constexpr std::size_t MaxHeld = 1024;

    explicit SocketBatch(ENetHost& host);
    SocketBatch(const SocketBatch&) = delete;
    SocketBatch& operator=(const SocketBatch&) = delete;

    /// Waits at most `wait` for traffic, lets ENet read one batch of what has come, and hands
    /// `handle` every event that is ready. Answers wait for `Flush`.
    template <class Handler>
    void Service(std::chrono::milliseconds wait, Handler handle) {
        ENetEvent event{};
        int result = 0;
        {
            const Binding binding(*this);
            result = enet_host_service(&_host, &event, static_cast<enet_uint32>(wait.count()));
        }
        // A batch's end shows as ENet's error, with its events still to come.
        if (result <= 0) result = enet_host_check_events(&_host, &event);
        for (; result > 0; result = enet_host_check_events(&_host, &event)) {
            const engine::relay::Packet owned(event.packet, &enet_packet_destroy);
            handle(event);
        }
    }

    /// Sends what ENet has for every peer, a datagram each, with few system calls.
    void Flush();

    /// The last read filled the batch, or ENet returned before reading all of it: more is waiting.
    bool IsBehind() const { return _isLastReadFull || _nextReceived < _receivedCount; }

    /// ENet's socket calls, for the socket of the batch that is bound to this thread.
    static SocketBatch* Bound(ENetSocket socket);
    int Receive(ENetAddress* address, ENetBuffer* buffers, std::size_t bufferCount);
    /// None when the batch is not flushing.
    std::optional<int> Send(const ENetAddress* address, const ENetBuffer* buffers,
                            std::size_t bufferCount);

private:
    /// Serves the batch's socket through it, on this thread, while it lives.
    class Binding {
    public:
        explicit Binding(SocketBatch& batch);
        ~Binding();
        Binding(const Binding&) = delete;
        Binding& operator=(const Binding&) = delete;
    };

    /// One datagram's place in a call to recvmmsg or sendmmsg.
    struct Slot {
        sockaddr_in address{};
        iovec bytes{};
    };

    /// The datagrams waiting at the socket, up to a batch: 0 when there are none, -1 on an error.
    int ReadBatch();
    void SendHeld();

    ENetHost& _host;
    std::vector<Slot> _received;
    std::vector<mmsghdr> _receivedHeaders;
    /// A whole datagram of ENet's largest for each.
    std::vector<std::uint8_t> _receivedBytes;
    std::size_t _receivedCount = 0;
    std::size_t _nextReceived = 0;
    bool _isLastReadFull = false;

    std::vector<Slot> _held;
    std::vector<mmsghdr> _heldHeaders;
    std::vector<std::uint8_t> _heldBytes;
    std::size_t _heldCount = 0;
    std::size_t _heldSize = 0;
    bool _isFlushing = false;
};

} // namespace server
