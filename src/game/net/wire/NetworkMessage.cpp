/*
 * Turns messages into bytes and back, using one long-lived object for each message class. An
 * incoming id selects the object and the bytes are read into it, so a result holds only until the
 * next message of that class is read or prepared for sending.
 */
#include "game/net/wire/NetworkMessage.h"

#include "game/net/wire/NetworkMessages.h"
#include "game/net/wire/PeerLog.h"

namespace Zelkova {
namespace {

// Ids without a class stay null. If two classes had the same id, the later in the list would take
// the slot.
template <class... Messages>
std::array<NetworkMessage*, 256> IndexById() {
    std::array<NetworkMessage*, 256> byId{};
    for (NetworkMessage* message : {static_cast<NetworkMessage*>(
             &NetworkMessageRegistry::GetNetworkMessage<Messages>())...}) {
        byId[message->MessageId()] = message;
    }
    return byId;
}

} // namespace

NetworkMessage* NetworkMessage::Deserialize(std::uint8_t messageId,
                                            std::span<const std::uint8_t> buffer) {
    NetworkMessage* const message = NetworkMessageRegistry::GetNetworkMessage(messageId);
    if (!message) PeerLog::Error("Received invalid messageId of {}", messageId);
    // Unsound content also gives null, though the shared object may by then be partly overwritten.
    return message && message->Deserialize(buffer) ? message : nullptr;
}

const std::vector<std::uint8_t>& NetworkMessage::Serialize() {
    // The buffer belongs to the message, so the returned reference shows new content after the
    // next call.
    _serializationBuffer.clear();
    WireWriter writer(_serializationBuffer);
    Write(writer);
    return _serializationBuffer;
}

bool NetworkMessage::Deserialize(std::span<const std::uint8_t> buffer) {
    WireReader reader(buffer);
    Read(reader);
    return reader.IsSound();
}

NetworkMessage* NetworkMessageRegistry::GetNetworkMessage(std::uint8_t id) {
    // Built once, on the first call. A class left out of this list cannot be received: its id
    // counts as invalid.
    static const auto byId =
        IndexById<PlatoonCompositionNetworkMessage, InitializeScenarioNetworkMessage,
                  HumanDeadReckonNetworkMessage, VehicleDeadReckonNetworkMessage,
                  ShootNetworkMessage, KilledNetworkMessage, ImpactNetworkMessage,
                  VehicleComponentDamagedNetworkMessage, VehicleComponentRepairedNetworkMessage,
                  IsAimingNetworkMessage, IsEquippedForCloseAssaultNetworkMessage,
                  VictoryLocationStatusNetworkMessage, DevicePlayerKilledNetworkMessage,
                  ScenarioEndNetworkMessage, VictoryLocationAlarmNetworkMessage,
                  TestNetworkMessage>();
    return byId[id];
}

} // namespace Zelkova
