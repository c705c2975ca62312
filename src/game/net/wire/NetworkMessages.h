#pragma once

// Every message of a two-player match, with who sends it. Fields are listed in their order on the
// wire, after those of the base class.

#include "game/battle/weapons/Munitions.h"
#include "game/net/wire/NetworkMessage.h"

#include <memory>

namespace Zelkova {

class Platoon;
class PlatoonUnit;

/// Gives a message class its id.
template <NetworkMessageIds Id, class Base = NetworkMessage>
class MessageWithId : public Base {
public:
    std::uint8_t MessageId() const final { return static_cast<std::uint8_t>(Id); }
};

// In the lobby.

/// A list of units travels as this many ids, filled up with 0; further units are left out.
inline constexpr std::size_t WireUnitSlots = 20;

/// From each client when the room is full. 21 bytes.
class PlatoonCompositionNetworkMessage
    : public MessageWithId<NetworkMessageIds::PlatoonComposition> {
public:
    /// As received. What is sent is `MultiplayerPreferences::ForceIndex`.
    std::uint8_t ForceIndex = 0;
    std::shared_ptr<Zelkova::Platoon> Platoon;

protected:
    void Write(WireWriter& writer) const override;
    void Read(WireReader& reader) override;
};

/// From the master client, once it has both platoons. 45 bytes.
class InitializeScenarioNetworkMessage
    : public MessageWithId<NetworkMessageIds::InitializeScenario> {
public:
    /// Only its low 8 bits are sent.
    int ScenarioUniqueId = 0;
    float SpawnLocationRandomizer = 0.0f;
    std::vector<std::shared_ptr<PlatoonUnit>> MasterClientUnits;
    std::vector<std::shared_ptr<PlatoonUnit>> SlaveClientUnits;

    /// Fills in all but the scenario.
    void Build(const Platoon& masterClientPlatoon, const Platoon& slaveClientPlatoon);

protected:
    void Write(WireWriter& writer) const override;
    void Read(WireReader& reader) override;
};

// About one unit. `NetworkEntityReceiver` hands these to the unit on the other client.

class EntityNetworkMessage : public NetworkMessage {
public:
    std::uint8_t EntityNetworkId = 0;

protected:
    void Write(WireWriter& writer) const override;
    void Read(WireReader& reader) override;
};

/// A unit's motion, from its owner, several times a second. Angles are in degrees.
class DeadReckonNetworkMessage : public EntityNetworkMessage {
public:
    engine::Vec3 Position{};
    engine::Vec3 Eulers{};
    engine::Vec3 Velocity{};
    engine::Vec3 AngularVelocity{};

    bool IsGuaranteed() const override { return false; }

protected:
    void Write(WireWriter& writer) const override;
    void Read(WireReader& reader) override;
};

/// 25 bytes.
class HumanDeadReckonNetworkMessage
    : public MessageWithId<NetworkMessageIds::HumanDeadReckon, DeadReckonNetworkMessage> {};

/// 29 bytes.
class VehicleDeadReckonNetworkMessage
    : public MessageWithId<NetworkMessageIds::VehicleDeadReckon, DeadReckonNetworkMessage> {
public:
    float TurretAngle = 0.0f;
    float TurretAngularVelocity = 0.0f;

    std::string ToString() const;

protected:
    void Write(WireWriter& writer) const override;
    void Read(WireReader& reader) override;
};

/// From the owner of a gun, for each shot. 22 bytes.
class ShootNetworkMessage : public MessageWithId<NetworkMessageIds::Shoot, EntityNetworkMessage> {
public:
    std::uint8_t GunId = 0;
    Zelkova::MunitionType MunitionType{};
    engine::Vec3 MuzzlePosition{};
    engine::Vec3 Direction{};
    std::uint8_t ProjectileId = 0;
    /// Not sent.
    bool IsImportant = false;

protected:
    void Write(WireWriter& writer) const override;
    void Read(WireReader& reader) override;
};

/// A soldier died or a vehicle caught fire; from the client that saw it happen. 1 byte.
class KilledNetworkMessage : public MessageWithId<NetworkMessageIds::Killed, EntityNetworkMessage> {
};

/// From the owner of a projectile; addressed to the unit that fired it. 10 bytes.
class ImpactNetworkMessage : public MessageWithId<NetworkMessageIds::Impact, EntityNetworkMessage> {
public:
    std::uint8_t GunId = 0;
    Zelkova::ImpactType ImpactType{};
    engine::Vec3 ImpactPosition{};
    std::uint8_t ProjectileId = 0;

protected:
    void Write(WireWriter& writer) const override;
    void Read(WireReader& reader) override;
};

/// From the client that dealt the damage. 6 bytes.
class VehicleComponentDamagedNetworkMessage
    : public MessageWithId<NetworkMessageIds::VehicleComponentDamaged, EntityNetworkMessage> {
public:
    std::uint8_t ComponentNetworkId = 0;
    float DamageAmount = 0.0f;

protected:
    void Write(WireWriter& writer) const override;
    void Read(WireReader& reader) override;
};

/// From the vehicle's owner. 2 bytes.
class VehicleComponentRepairedNetworkMessage
    : public MessageWithId<NetworkMessageIds::VehicleComponentRepaired, EntityNetworkMessage> {
public:
    std::uint8_t ComponentNetworkId = 0;

protected:
    void Write(WireWriter& writer) const override;
    void Read(WireReader& reader) override;
};

/// From a soldier's owner, on a change. 2 bytes.
class IsAimingNetworkMessage
    : public MessageWithId<NetworkMessageIds::IsAiming, EntityNetworkMessage> {
public:
    bool IsAiming = false;

protected:
    void Write(WireWriter& writer) const override;
    void Read(WireReader& reader) override;
};

/// From a soldier's owner, on a change. 2 bytes.
class IsEquippedForCloseAssaultNetworkMessage
    : public MessageWithId<NetworkMessageIds::IsEquippedForCloseAssault, EntityNetworkMessage> {
public:
    bool IsEquippedForCloseAssault = false;

protected:
    void Write(WireWriter& writer) const override;
    void Read(WireReader& reader) override;
};

// About the match.

/// From the master client, at each count of the capturers. 4 bytes.
class VictoryLocationStatusNetworkMessage
    : public MessageWithId<NetworkMessageIds::VictoryLocationStatus> {
public:
    float Posession = 0.0f;

protected:
    void Write(WireWriter& writer) const override;
    void Read(WireReader& reader) override;
};

/// From the master client, on a change. 1 byte.
class VictoryLocationAlarmNetworkMessage
    : public MessageWithId<NetworkMessageIds::VictoryLocationAlarm> {
public:
    bool IsAlarmActive = false;

protected:
    void Write(WireWriter& writer) const override;
    void Read(WireReader& reader) override;
};

/// From the client whose player died. Empty.
class DevicePlayerKilledNetworkMessage
    : public MessageWithId<NetworkMessageIds::DevicePlayerKilled> {};

/// From the master client, once. 1 byte.
class ScenarioEndNetworkMessage : public MessageWithId<NetworkMessageIds::ScenarioEnd> {
public:
    bool MasterClientWon = false;

protected:
    void Write(WireWriter& writer) const override;
    void Read(WireReader& reader) override;
};

/// Exercises the codings. Nobody sends it, and its id is ignored on receipt. 16 bytes.
class TestNetworkMessage : public MessageWithId<NetworkMessageIds{255}> {
public:
    float LossySingle = 0.0f;
    engine::Vec3 Position{};
    engine::Vec3 LossyVector{};
    float LossyUnit = 0.0f;
    /// The ranges are not sent; each end uses its own.
    float LossySingleRange = 0.0f;
    float LossyVectorRange = 0.0f;

protected:
    void Write(WireWriter& writer) const override;
    void Read(WireReader& reader) override;
};

} // namespace Zelkova
