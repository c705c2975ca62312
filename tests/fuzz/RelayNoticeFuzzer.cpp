// What a hostile relay sends to a client.

#include "Fuzzer.h"
#include "engine/services/RelayClient.h"
#include "engine/services/RelayLink.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <utility>

using namespace engine;

namespace {

// Frames waiting for the client. The fuzz target fills this, and the replaced link's TakeReceived
// empties it.
std::vector<relay::Frame> arrivals;

/// Calls back into the client as the lobby does.
class Lobby : public RelayListener {
public:
    explicit Lobby(RelayClient& client) : _client(client) {}

private:
    // A failed join leads to a creation and a failed creation to a new connection, so frames alone
    // can lead the client through its states. The calls re-enter it in the middle of Pump.
    void OnConnectedToMaster() override { _client.JoinRandomRoom(); }
    void OnRelayRandomJoinFailed() override { _client.CreateRoom(); }
    void OnRelayCreateRoomFailed() override { _client.Connect("1"); }
    void OnRelayPlayerConnected(const RelayPlayer&) override { _client.SetRoomOpen(false); }
    void OnRelayPlayerDisconnected(const RelayPlayer&) override { _client.Disconnect(); }

    void HandleRelayEvent(std::uint8_t code, std::span<const std::uint8_t> content,
                          std::uint32_t senderId) override {
        const auto& other = _client.OtherPlayer();
        fuzz::Require(other && other->id == senderId, "events come from the other member only");
        _client.RaiseEvent(code, content, Delivery::Reliable);
    }

    RelayClient& _client;
};

} // namespace

// These are linked in place of the link that uses the network.
RelayLink::RelayLink(RelayAddress, std::chrono::milliseconds) {}

void RelayLink::Send(relay::Frame, std::uint8_t) {}

std::vector<relay::Frame> RelayLink::TakeReceived() {
    // Leaves the list empty, so that a frame is delivered once.
    return std::exchange(arrivals, {});
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    RelayClient client({});
    Lobby lobby(client);
    client.Connect("1");

    // The list outlives a run. Frames left by an earlier input would make a finding impossible to
    // reproduce from its own input.
    arrivals.clear();
    FuzzedDataProvider input(data, size);
    while (input.remaining_bytes() > 0) {
        const std::string bytes = input.ConsumeRandomLengthString();
        arrivals.emplace_back(bytes.begin(), bytes.end());
        // Lets several frames pile up for one Pump, or arrive one by one.
        if (input.ConsumeBool()) client.Pump(lobby);
    }
    // Delivers what came after the last Pump in the loop.
    client.Pump(lobby);
    return 0;
}
