/*
 * Builds the two platoons of a multiplayer match on each client from settings kept in the world.
 * On creation it assigns the anchors, then walks the master client's units and after them the
 * other client's, turning each into an object that is either owned here and sends its movement or
 * is a copy that follows the remote one. Network ids come from a counter and are not sent from
 * here, so both clients must hold the same unit lists and go through them in the same order.
 * Whatever differs between the clients must leave that order alone.
 */
#include "game/scenario/spawning/TeamSpawner.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "game/battle/Common.h"
#include "game/battle/units/Soldier.h"
#include "game/battle/units/Unit.h"
#include "game/battle/units/UnitGroup.h"
#include "game/battle/vehicles/Turret.h"
#include "game/battle/vehicles/Vehicle.h"
#include "game/net/platoon/MultiplayerPreferences.h"
#include "game/net/sync/DeadReckonSender.h"
#include "game/net/sync/DeadReckoner.h"
#include "game/net/sync/NetworkEntity.h"
#include "game/scenario/ScenarioState.h"
#include "game/scenario/spawning/UnitCreator.h"

namespace Zelkova {

using namespace engine;

namespace {

constexpr int NumPlatoons = 2;
constexpr float UnitSpacing = 15.0f;
constexpr float DropHeight = 0.25f;
constexpr int SquadFollowers = 4;
constexpr float SoldierSpacing = 3.0f;

// Belongs to the world and not to a component, so the values can be set before any `TeamSpawner`
// exists.
struct MatchSetUp : System {
    float spawnLocationRandomizer = 0.0f;
    PlatoonUnits masterClientUnits;
    PlatoonUnits slaveClientUnits;
};

void MakeOwn(SceneObject& unit) {
    if (auto* const face = unit.Find<Unit>())
        face->SetForceIndex(MultiplayerPreferences::ForceIndex());
    if (unit.Find<Soldier>()) {
        unit.Add<HumanDeadReckonSender>();
    } else if (unit.Find<Vehicle>()) {
        unit.Add<VehicleDeadReckonSender>();
    }
}

// Ownership is cleared on the unit, the vehicle, the soldier and every turret, since each keeps
// its own flag. The `DeadReckoner` is the counterpart of the sender that `MakeOwn` adds.
void MakeRemoteCopy(SceneObject& unit) {
    if (auto* const face = unit.Find<Unit>()) {
        face->SetForceIndex(
            ScenarioState::GetOppositeForceIndex(MultiplayerPreferences::ForceIndex()));
        face->SetIsOwnedByLocalClient(false);
    }
    if (auto* const vehicle = unit.Find<Vehicle>()) vehicle->SetIsOwnedByLocalClient(false);
    if (auto* const soldier = unit.Find<Soldier>()) soldier->SetIsOwnedByLocalClient(false);
    for (Turret* const turret : unit.FindAllBelow<Turret>()) {
        turret->SetIsOwnedByLocalClient(false);
    }
    unit.Add<DeadReckoner>();
}

} // namespace

float TeamSpawner::SpawnLocationRandomizer() {
    return World::Get<MatchSetUp>().spawnLocationRandomizer;
}

void TeamSpawner::SetSpawnLocationRandomizer(float randomizer) {
    World::Get<MatchSetUp>().spawnLocationRandomizer = randomizer;
}

const PlatoonUnits& TeamSpawner::MasterClientUnits() {
    return World::Get<MatchSetUp>().masterClientUnits;
}

void TeamSpawner::SetMasterClientUnits(PlatoonUnits units) {
    World::Get<MatchSetUp>().masterClientUnits = std::move(units);
}

const PlatoonUnits& TeamSpawner::SlaveClientUnits() {
    return World::Get<MatchSetUp>().slaveClientUnits;
}

void TeamSpawner::SetSlaveClientUnits(PlatoonUnits units) {
    World::Get<MatchSetUp>().slaveClientUnits = std::move(units);
}

void TeamSpawner::OnCreated() {
    if (!ScenarioState::IsMultiplayer()) return;
    std::vector<UnitGroup*> anchors = FindAllBelow<UnitGroup>();
    if (std::ssize(anchors) < NumPlatoons) {
        Log::Error("{}: a TeamSpawner needs two UnitGroups", Object().Path());
        return;
    }
    // Both clients need the same number here, or they would put the platoons at opposite anchors.
    // At 0.7 the anchors are swapped, but the master client's units are still spawned first, so
    // the network ids do not depend on it.
    if (SpawnLocationRandomizer() > 0.5f) std::swap(anchors[0], anchors[1]);

    const bool isMaster = ScenarioState::IsMasterClient();
    SpawnPlatoon(*anchors[0], isMaster, MasterClientUnits());
    SpawnPlatoon(*anchors[1], !isMaster, SlaveClientUnits());
}

void TeamSpawner::SpawnPlatoon(const UnitGroup& unitGroup, bool isDevicePlayerPlatoon,
                               const PlatoonUnits& units) {
    Vec3 position = unitGroup.Object().Position();
    for (const PlatoonUnitPtr& unit : units) {
        SpawnUnit(unitGroup, unit, isDevicePlayerPlatoon, position, false);
        // Also moves on past a unit that could not be made, which leaves its place empty: with the
        // second of three missing, the others stand at 0 and 30.
        position += unitGroup.Object().Right() * UnitSpacing;
    }
    // Announced with the second platoon, when both are complete.
    if (++_numPlatoonsSpawned == NumPlatoons) ScenarioState::SetAreTeamsSpawned(true);
}

void TeamSpawner::SpawnUnit(const UnitGroup& unitGroup, const PlatoonUnitPtr& unitDef,
                            bool isDevicePlayerPlatoon, Vec3 pos, bool isGroupMember) {
    // Returns before an id is taken. Both clients skip the same entries as long as their lists
    // match.
    if (!unitDef || !unitDef->UnitTemplate()) return;
    SceneObject& group = unitGroup.Object();
    const Vec3 position = OnGround(pos) + Axis::Up * DropHeight;

    const bool isRidden = isDevicePlayerPlatoon && IsRiddenByDevicePlayer(unitDef);
    // Once set, it stays set, so a definition that occurs again gives an ordinary unit.
    _hasSpawnedDevicePlayer |= isRidden;
    SceneObject& unit =
        isRidden ? UnitCreator::CreateDevicePlayerUnit(*unitDef->DevicePlayerUnitTemplate(),
                                                       position, group.Rotation(), &group)
                 : Instantiate(*unitDef->UnitTemplate(), position, group.Rotation(), &group);
    // A follower comes in as a group member, which ends the recursion. The player's own soldier
    // gets no squad.
    if (!isRidden && !isGroupMember && unit.Find<Soldier>()) {
        FormSquad(unit, unitDef, isDevicePlayerPlatoon);
    }

    if (isDevicePlayerPlatoon) {
        MakeOwn(unit);
    } else {
        MakeRemoteCopy(unit);
    }
    // Followers have been through here before their first soldier. If a squad is the first thing
    // spawned, they get ids 1 to 4, he gets 5, and the next unit gets 6. The counter is one byte,
    // so a match has to stay within 255 units.
    unit.Add<NetworkEntity>().SetNetworkId(_nextNetworkId++);
}

bool TeamSpawner::IsRiddenByDevicePlayer(const PlatoonUnitPtr& unitDef) const {
    const auto platoon = MultiplayerPreferences::Platoon();
    // Compares pointers, so the embarked unit has to be the very object that is in the platoon's
    // list and not an equal one.
    return !_hasSpawnedDevicePlayer && platoon && platoon->EmbarkedUnit() == unitDef &&
           unitDef->DevicePlayerUnitTemplate();
}

void TeamSpawner::FormSquad(SceneObject& firstSoldier, const PlatoonUnitPtr& unitDef,
                            bool isDevicePlayerPlatoon) {
    Vec3 position = firstSoldier.Position();
    SceneObject& squad = SceneObject::Create("Squad");
    squad.SetPosition(position);
    const auto& squadGroup = squad.Add<UnitGroup>();
    // Moves him from the anchor's group to the squad's own.
    firstSoldier.SetParent(&squad);
    for (int follower = 0; follower < SquadFollowers; ++follower) {
        // Followers stand 3, 6, 9 and 12 from the first soldier along the world's x axis.
        // `SpawnUnit` finds the ground again for each.
        position.x += SoldierSpacing;
        SpawnUnit(squadGroup, unitDef, isDevicePlayerPlatoon, position, true);
    }
}

} // namespace Zelkova
