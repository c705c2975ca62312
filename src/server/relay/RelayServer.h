#pragma once

#include "engine/services/RelayProtocol.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace server {

struct RelaySettings {
    std::string bindAddress = "127.0.0.1";
    /// 0 picks a free one.
    std::uint16_t port = 0;
    /// Seats: connected clients, greeted or not. When all are taken, a newcomer takes the seat of
    /// whoever has waited longest without another player in its room.
    std::size_t maxClients = 1024;
    /// Peer slots beyond the seats, for connections that are still being made, so that a newcomer
    /// finds one while every seat is taken.
    std::size_t spareSlots = 64;
    /// Seats that one IP address may hold, over all its ports: a household needs a few.
    std::size_t maxClientsPerAddress = 6;
    /// A client that has had nobody in its room for so long, or no room, is let go.
    std::chrono::milliseconds waitLimit = std::chrono::minutes(10);
    /// A room of two in which no event has passed for so long ends. A match sends several a second,
    /// a scene loads in well under a minute, and an after-action report is read in a few.
    std::chrono::milliseconds quietLimit = std::chrono::minutes(5);
    /// A client that stays silent for so long is gone.
    std::chrono::milliseconds silenceLimit = std::chrono::seconds(6);
    /// Several times what the largest platoons send. Two seconds' worth may come in one burst.
    int maxFramesPerSecond = 5000;
    /// What may wait for one client, ENet's own records included: a thousand of the largest
    /// events. A client past it has stopped reading and is dropped.
    std::size_t maxQueuedBytes = 1 << 20;
};

/// The relay: pairs clients in rooms and passes their events on, on one thread of its own.
class RelayServer {
public:
    /// None when the address cannot be listened on.
    static std::unique_ptr<RelayServer> Start(const RelaySettings& settings);

    class Loop;
    explicit RelayServer(std::unique_ptr<Loop> loop);
    /// Tells the clients that it is going.
    ~RelayServer();

    std::uint16_t Port() const { return _port; }
    std::size_t RoomCount() const { return _roomCount; }
    /// Seats taken.
    std::size_t ClientCount() const { return _clientCount; }
    /// Held for all clients, waiting to be sent or acknowledged.
    std::size_t QueuedBytes() const { return _queuedBytes; }
    /// The relay's thread, for whoever measures it or gives it a core.
    std::jthread::native_handle_type ThreadHandle() { return _thread.native_handle(); }

private:
    std::unique_ptr<Loop> _loop;
    std::uint16_t _port;
    std::atomic<std::size_t> _roomCount = 0;
    std::atomic<std::size_t> _clientCount = 0;
    std::atomic<std::size_t> _queuedBytes = 0;
    std::jthread _thread;
};

} // namespace server
