#pragma once

#include "game/net/wire/Wire.h"

namespace Zelkova {

enum class NetworkMessageIds : std::uint8_t {
    PlatoonComposition,
    InitializeScenario,
    HumanDeadReckon,
    VehicleDeadReckon,
    Shoot,
    Killed,
    Impact,
    VehicleComponentDamaged,
    VehicleComponentRepaired,
    IsAiming,
    IsEquippedForCloseAssault,
    VictoryLocationStatus,
    DevicePlayerKilled,
    ScenarioEnd,
    VictoryLocationAlarm
};

/// Something one client tells the other. Its id travels as the relay event's code and its fields,
/// always the same number of bytes, as the content.
class NetworkMessage {
public:
    virtual ~NetworkMessage() = default;

    /// Reads a payload into the shared instance of its class. None for an unknown id, which is
    /// logged, and for a payload that cannot be read.
    static NetworkMessage* Deserialize(std::uint8_t messageId,
                                       std::span<const std::uint8_t> buffer);

    virtual std::uint8_t MessageId() const = 0;
    virtual bool IsGuaranteed() const { return true; }

    /// The message's own buffer, which the next call rewrites.
    const std::vector<std::uint8_t>& Serialize();
    /// Returns whether it could be read. Surplus bytes are ignored.
    bool Deserialize(std::span<const std::uint8_t> buffer);

protected:
    virtual void Write(WireWriter& /*writer*/) const {}
    virtual void Read(WireReader& /*reader*/) {}

private:
    std::vector<std::uint8_t> _serializationBuffer;
};

/// The one instance of each message class. It serves both directions, so a sender sets every field
/// before each send, and a handler keeps nothing of it but copies.
namespace NetworkMessageRegistry {

template <class Message>
Message& GetNetworkMessage() {
    static Message instance;
    return instance;
}

NetworkMessage* GetNetworkMessage(std::uint8_t id);

} // namespace NetworkMessageRegistry
} // namespace Zelkova
