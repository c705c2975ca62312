/*
 * Turns each message's fields into payload bytes and back, with a `Write` and a `Read` for each
 * class that has fields of its own. The payload carries no tags or lengths, so the two must handle
 * the same fields in the same order, with the same widths and ranges. Messages about one unit call
 * the base class first and then add their own fields. Units of a platoon travel as one-byte ids,
 * which the receiver looks up in its own `MultiplayerUnitRepository`. A `Read` reports no failure
 * itself: the reader supplies zero bytes past the end and remembers that it did.
 */
#include "game/net/wire/NetworkMessages.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Services.h"
#include "game/net/platoon/MultiplayerPreferences.h"
#include "game/net/platoon/MultiplayerUnitRepository.h"
#include "game/net/wire/PeerLog.h"

namespace Zelkova {

using namespace engine;

namespace {

// The ranges of the lossy fields.
constexpr float MapRange = 1000.0f;
// Spans -360 to 360, so signed angles and angles from 0 to 360 both fit without wrapping. One step
// is 720 / 65535, about 0.011.
constexpr float AngleRange = 360.0f;
// Applies to each component by itself: a velocity of (25, 0, 0) arrives as (20, 0, 0).
constexpr float SpeedRange = 20.0f;
constexpr float TurretRateRange = 720.0f;
// The components of a unit vector use only the middle half of this range.
constexpr float DirectionRange = 2.0f;

// Writes exactly `WireUnitSlots` bytes: three units give three ids and seventeen zeros. Zero marks
// an empty slot, so no unit may have it as its id, and the list must hold no null pointers.
void WriteUnits(WireWriter& writer, const PlatoonUnits& units) {
    for (std::size_t slot = 0; slot < WireUnitSlots; ++slot) {
        writer.WriteByte(slot < units.size() ? units[slot]->UniqueId() : 0);
    }
}

// Null also when no repository is registered, so callers check the result in either case.
PlatoonUnitPtr FindUnit(std::uint8_t uniqueId) {
    const auto* const catalogue = Services::Find<MultiplayerUnitRepository>();
    return catalogue ? catalogue->Get(uniqueId) : nullptr;
}

// Goes through all the slots even after an empty one, so that the next field starts at the right
// byte. Ids that find no unit are dropped without a log line, so the list can be shorter than the
// one sent, but it keeps its order.
PlatoonUnits ReadUnits(WireReader& reader) {
    PlatoonUnits units;
    for (std::size_t slot = 0; slot < WireUnitSlots; ++slot) {
        if (PlatoonUnitPtr unit = FindUnit(reader.ReadByte())) units.push_back(std::move(unit));
    }
    return units;
}

} // namespace

void PlatoonCompositionNetworkMessage::Write(WireWriter& writer) const {
    writer.WriteByte(MultiplayerPreferences::ForceIndex());
    // With no platoon, twenty zeros go out and the payload keeps its length.
    WriteUnits(writer, Platoon ? Platoon->AllUnits() : PlatoonUnits());
}

void PlatoonCompositionNetworkMessage::Read(WireReader& reader) {
    ForceIndex = reader.ReadByte();
    // The message instance is reused, so a fresh platoon keeps units from piling up over several
    // messages and leaves alone a platoon that a handler still holds from an earlier one.
    Platoon = std::make_shared<Zelkova::Platoon>();
    for (std::size_t slot = 0; slot < WireUnitSlots; ++slot) {
        const std::uint8_t uniqueId = reader.ReadByte();
        // An empty slot is normal and passes in silence; only a nonzero id that finds no unit is
        // logged, and the other members are still added.
        if (uniqueId == 0) continue;
        if (const PlatoonUnitPtr unit = FindUnit(uniqueId)) {
            Platoon->AddUnit(unit);
        } else {
            PeerLog::Error("Received unrecognized platoon member unique id of {}", uniqueId);
        }
    }
}

void InitializeScenarioNetworkMessage::Build(const Platoon& masterClientPlatoon,
                                             const Platoon& slaveClientPlatoon) {
    // Drawn once here and sent as a full float, so both clients hold the very same number.
    SpawnLocationRandomizer = Random().Value();
    MasterClientUnits = masterClientPlatoon.AllUnits();
    SlaveClientUnits = slaveClientPlatoon.AllUnits();
}

// One byte, four for the float and twenty for each list make the 45. Nothing separates the two
// lists, so the master client's must come first here and in `Read`.
void InitializeScenarioNetworkMessage::Write(WireWriter& writer) const {
    writer.WriteByte(ScenarioUniqueId);
    writer.WriteSingle(SpawnLocationRandomizer);
    WriteUnits(writer, MasterClientUnits);
    WriteUnits(writer, SlaveClientUnits);
}

void InitializeScenarioNetworkMessage::Read(WireReader& reader) {
    ScenarioUniqueId = reader.ReadByte();
    SpawnLocationRandomizer = reader.ReadSingle();
    MasterClientUnits = ReadUnits(reader);
    SlaveClientUnits = ReadUnits(reader);
}

// Derived classes call this before writing anything else, so the unit's id is the first byte of
// every payload about one unit.
void EntityNetworkMessage::Write(WireWriter& writer) const {
    writer.WriteByte(EntityNetworkId);
}

void EntityNetworkMessage::Read(WireReader& reader) {
    EntityNetworkId = reader.ReadByte();
}

// Four vectors of six bytes follow the id: 1 + 4 * 6 = 25.
void DeadReckonNetworkMessage::Write(WireWriter& writer) const {
    EntityNetworkMessage::Write(writer);
    writer.WriteLossy(Position, MapRange);
    writer.WriteLossy(Eulers, AngleRange);
    writer.WriteLossy(Velocity, SpeedRange);
    writer.WriteLossy(AngularVelocity, AngleRange);
}

// Each range must be the one the field was written with: a speed of 10 written with `SpeedRange`
// and read with `AngleRange` would come out as 180.
void DeadReckonNetworkMessage::Read(WireReader& reader) {
    EntityNetworkMessage::Read(reader);
    Position = reader.ReadLossyVector3(MapRange);
    Eulers = reader.ReadLossyVector3(AngleRange);
    Velocity = reader.ReadLossyVector3(SpeedRange);
    AngularVelocity = reader.ReadLossyVector3(AngleRange);
}

void VehicleDeadReckonNetworkMessage::Write(WireWriter& writer) const {
    DeadReckonNetworkMessage::Write(writer);
    writer.WriteLossySingle(TurretAngle, AngleRange);
    // Has twice the range of the angle, so faster turns fit, at steps twice as coarse.
    writer.WriteLossySingle(TurretAngularVelocity, TurretRateRange);
}

void VehicleDeadReckonNetworkMessage::Read(WireReader& reader) {
    DeadReckonNetworkMessage::Read(reader);
    TurretAngle = reader.ReadLossySingle(AngleRange);
    TurretAngularVelocity = reader.ReadLossySingle(TurretRateRange);
}

std::string VehicleDeadReckonNetworkMessage::ToString() const {
    return fmt::format("[VehicleDeadReckonNetworkMessage NetId={}]", EntityNetworkId);
}

// The muzzle position goes as three full floats, exact and with no limit of range, while the
// direction is lossy: 1 + 1 + 1 + 12 + 6 + 1 = 22 bytes.
void ShootNetworkMessage::Write(WireWriter& writer) const {
    EntityNetworkMessage::Write(writer);
    writer.WriteByte(GunId);
    writer.WriteByte(static_cast<int>(MunitionType));
    writer.Write(MuzzlePosition);
    writer.WriteLossy(Direction, DirectionRange);
    writer.WriteByte(ProjectileId);
}

void ShootNetworkMessage::Read(WireReader& reader) {
    EntityNetworkMessage::Read(reader);
    GunId = reader.ReadByte();
    MunitionType = static_cast<Zelkova::MunitionType>(reader.ReadByte());
    MuzzlePosition = reader.ReadVector3();
    Direction = reader.ReadLossyVector3(DirectionRange);
    ProjectileId = reader.ReadByte();
}

// Unlike the muzzle position of a shot, the point of impact is lossy, to steps of 2000 / 65535 or
// about 0.03. That makes 10 bytes instead of 16.
void ImpactNetworkMessage::Write(WireWriter& writer) const {
    EntityNetworkMessage::Write(writer);
    writer.WriteByte(GunId);
    writer.WriteByte(static_cast<int>(ImpactType));
    writer.WriteLossy(ImpactPosition, MapRange);
    writer.WriteByte(ProjectileId);
}

void ImpactNetworkMessage::Read(WireReader& reader) {
    EntityNetworkMessage::Read(reader);
    GunId = reader.ReadByte();
    ImpactType = static_cast<Zelkova::ImpactType>(reader.ReadByte());
    ImpactPosition = reader.ReadLossyVector3(MapRange);
    ProjectileId = reader.ReadByte();
}

void VehicleComponentDamagedNetworkMessage::Write(WireWriter& writer) const {
    EntityNetworkMessage::Write(writer);
    writer.WriteByte(ComponentNetworkId);
    writer.WriteSingle(DamageAmount);
}

// The damage is a full float, so no range caps it. One that is not finite reads as 0 and marks the
// payload as unsound.
void VehicleComponentDamagedNetworkMessage::Read(WireReader& reader) {
    EntityNetworkMessage::Read(reader);
    ComponentNetworkId = reader.ReadByte();
    DamageAmount = reader.ReadSingle();
}

void VehicleComponentRepairedNetworkMessage::Write(WireWriter& writer) const {
    EntityNetworkMessage::Write(writer);
    writer.WriteByte(ComponentNetworkId);
}

void VehicleComponentRepairedNetworkMessage::Read(WireReader& reader) {
    EntityNetworkMessage::Read(reader);
    ComponentNetworkId = reader.ReadByte();
}

void IsAimingNetworkMessage::Write(WireWriter& writer) const {
    EntityNetworkMessage::Write(writer);
    writer.WriteFlag(IsAiming);
}

void IsAimingNetworkMessage::Read(WireReader& reader) {
    EntityNetworkMessage::Read(reader);
    IsAiming = reader.ReadFlag();
}

void IsEquippedForCloseAssaultNetworkMessage::Write(WireWriter& writer) const {
    EntityNetworkMessage::Write(writer);
    writer.WriteFlag(IsEquippedForCloseAssault);
}

void IsEquippedForCloseAssaultNetworkMessage::Read(WireReader& reader) {
    EntityNetworkMessage::Read(reader);
    IsEquippedForCloseAssault = reader.ReadFlag();
}

// The float is the whole payload; it names no location.
void VictoryLocationStatusNetworkMessage::Write(WireWriter& writer) const {
    writer.WriteSingle(Posession);
}

void VictoryLocationStatusNetworkMessage::Read(WireReader& reader) {
    Posession = reader.ReadSingle();
}

void VictoryLocationAlarmNetworkMessage::Write(WireWriter& writer) const {
    writer.WriteFlag(IsAlarmActive);
}

void VictoryLocationAlarmNetworkMessage::Read(WireReader& reader) {
    IsAlarmActive = reader.ReadFlag();
}

// The flag tells the result from the master client's side, whichever client reads it.
void ScenarioEndNetworkMessage::Write(WireWriter& writer) const {
    writer.WriteFlag(MasterClientWon);
}

void ScenarioEndNetworkMessage::Read(WireReader& reader) {
    MasterClientWon = reader.ReadFlag();
}

// Both ranges start at 0, and the coding divides by twice the range, so they must be set before
// sending, and to the same values on the receiving end before reading.
void TestNetworkMessage::Write(WireWriter& writer) const {
    writer.WriteLossySingle(LossySingle, LossySingleRange);
    writer.WriteLossy(Position, MapRange);
    writer.WriteLossy(LossyVector, LossyVectorRange);
    writer.WriteLossyUnitSingle(LossyUnit);
}

void TestNetworkMessage::Read(WireReader& reader) {
    LossySingle = reader.ReadLossySingle(LossySingleRange);
    Position = reader.ReadLossyVector3(MapRange);
    LossyVector = reader.ReadLossyVector3(LossyVectorRange);
    LossyUnit = reader.ReadLossyUnitSingle();
}

} // namespace Zelkova
