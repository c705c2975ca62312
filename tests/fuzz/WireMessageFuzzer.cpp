// What the other player sends: a message's id, then its payload.

#include "Fuzzer.h"
#include "engine/scene/World.h"
#include "game/net/platoon/MultiplayerPreferences.h"
#include "game/net/wire/NetworkMessage.h"

using namespace Zelkova;
using fuzz::Require;

// Linked in place of the one that reads the player's storage.
int MultiplayerPreferences::ForceIndex() {
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const engine::World world;
    const std::span payload(data + 1, size - 1);
    NetworkMessage* const message = NetworkMessage::Deserialize(data[0], payload);
    if (!message) return 0;

    Require(message->MessageId() == data[0], "an id leads to its own class");
    const std::vector<std::uint8_t> written = message->Serialize();
    Require(written.size() <= payload.size(), "a short payload is refused");
    Require(message->Deserialize(written), "what is written can be read");
    return 0;
}
