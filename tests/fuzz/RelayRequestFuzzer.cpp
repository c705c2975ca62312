// What a few clients send to the relay, interleaved.

#include "Fuzzer.h"
#include "server/relay/RelayRooms.h"

#include <fuzzer/FuzzedDataProvider.h>

using namespace engine::relay;
using fuzz::Require;
using server::RelayRooms;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr RelayRooms::ClientId ClientCount = 4;
    // Runs from within the calls on rooms below, so the membership is checked at the moment of
    // sending.
    RelayRooms rooms([&rooms](RelayRooms::ClientId to, const Frame&, std::uint8_t) {
        Require(rooms.HasGreeted(to), "only members are sent anything");
    });

    FuzzedDataProvider input(data, size);
    while (input.remaining_bytes() > 0) {
        const auto client = input.ConsumeIntegralInRange<RelayRooms::ClientId>(1, ClientCount);
        const std::uint8_t channel = input.ConsumeBool() ? UnreliableChannel : ReliableChannel;
        const std::string bytes = input.ConsumeRandomLengthString();
        // A refused client is removed, yet its number can be drawn again and then stands for a
        // newcomer.
        if (!rooms.Handle(client, Frame(bytes.begin(), bytes.end()), channel)) rooms.Remove(client);
    }

    // Some of these numbers may be gone already or never have been drawn, so Remove has to put up
    // with strangers.
    for (RelayRooms::ClientId client = 1; client <= ClientCount; ++client) {
        rooms.Remove(client);
    }
    Require(rooms.RoomCount() == 0, "no room outlives its members");
    return 0;
}
