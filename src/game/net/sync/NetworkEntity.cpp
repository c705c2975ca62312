/*
 * Links one unit to its twin on the other client in both directions. Outgoing messages are stamped
 * with the unit's id and passed to the network manager. Incoming ones arrive from the receiver,
 * already sorted by unit, and the overload for their class picks the soldier, vehicle, part or
 * dead reckoner to replay them. This works only after registration, which runs a frame after the
 * unit's first.
 */
#include "game/net/sync/NetworkEntity.h"

#include "engine/core/Log.h"
#include "engine/scene/Services.h"
#include "game/battle/units/Soldier.h"
#include "game/battle/vehicles/Vehicle.h"
#include "game/battle/weapons/Gun.h"
#include "game/net/NetworkManager.h"
#include "game/net/sync/DeadReckoner.h"
#include "game/net/sync/NetworkEntityReceiver.h"
#include "game/net/wire/PeerLog.h"
#include "game/scenario/ScenarioState.h"

namespace Zelkova {

using namespace engine;

// A null result is what makes the static Send do nothing in a solo match. Inactive parents are
// searched too, so a part of a disabled unit still finds its entity.
const NetworkEntity* NetworkEntity::InMatchAbove(const Component& part) {
    return ScenarioState::IsMultiplayer() ? part.FindAbove<NetworkEntity>(Inactive::Include)
                                          : nullptr;
}

void NetworkEntity::SendMessage(EntityNetworkMessage& message) const {
    // Message objects are shared by all units, so without this the id of the last sender would
    // remain and address the wrong twin.
    message.EntityNetworkId = _networkId;
    NetworkManager::Instance().SendMessage(message);
}

void NetworkEntity::OnFirstFrame() {
    StartRoutine(RegisterNextFrame());
}

Routine NetworkEntity::RegisterNextFrame() {
    // By then every part of the unit has had its own first frame.
    co_await NextFrame();
    _deadReckoner = Find<DeadReckoner>();
    _vehicle = Find<Vehicle>();
    _soldier = Find<Soldier>();
    // Inactive parts are included so that messages can reach them as well. Of two parts with the
    // same id, the later one found wins.
    for (VehicleComponent* const part : FindAllBelow<VehicleComponent>(Inactive::Include)) {
        _componentsByNetworkId[part->NetworkId()] = part;
    }
    // Registering comes last because messages may be delivered from here on, and they need the
    // references and the part map filled. The receiver files the entity under its current id, so
    // SetNetworkId has to be called before this point.
    if (auto* const receiver = Services::Find<NetworkEntityReceiver>()) receiver->Register(*this);
}

VehicleComponent* NetworkEntity::FindPart(std::uint8_t id, std::string_view kind) const {
    const auto entry = _componentsByNetworkId.find(id);
    // An id can be known while its reference is empty; that counts as missing too.
    if (entry != _componentsByNetworkId.end() && entry->second) return entry->second;
    PeerLog::Warning("Received message for non existent {} id", kind);
    return nullptr;
}

void NetworkEntity::Follow(const DeadReckonNetworkMessage& message) {
    if (_deadReckoner) {
        _deadReckoner->HandleNetworkMessage(message);
    } else {
        PeerLog::Warning("Received dead reckon message but this has no dead reckoner");
    }
}

void NetworkEntity::HandleNetworkMessage(const HumanDeadReckonNetworkMessage& message) {
    Follow(message);
    if (_soldier) _soldier->HandleNetworkMessage(message);
}

void NetworkEntity::HandleNetworkMessage(const VehicleDeadReckonNetworkMessage& message) {
    // The dead reckoner sees only the pose and speeds common to all units; the vehicle gets the
    // full message, which also carries the turret's angle and speed.
    Follow(message);
    if (_vehicle) _vehicle->HandleDeadReckonNetworkMessage(message);
}

void NetworkEntity::HandleNetworkMessage(const ShootNetworkMessage& message) {
    VehicleComponent* const part = FindPart(message.GunId, "gun");
    // Guns share the id map with all other vehicle components, so the id may lead to another kind
    // of part. A null part fails the cast as well, but FindPart has already warned about it, so
    // only a wrong kind is reported below.
    if (auto* const gun = dynamic_cast<Gun*>(part)) {
        gun->HandleNetworkMessage(message);
    } else if (part) {
        PeerLog::Warning(
            "Invalid receiving vehicle component for ShootNetworkMessage with GunId {}: "
            "found a {} instead",
            message.GunId, ClassName(typeid(*part)));
    }
}

void NetworkEntity::HandleNetworkMessage(const ImpactNetworkMessage& message) {
    // Unlike for a shot, a part that is not a gun is passed over without a warning.
    if (auto* const gun = dynamic_cast<Gun*>(FindPart(message.GunId, "gun")))
        gun->HandleNetworkMessage(message);
}

void NetworkEntity::HandleNetworkMessage(const KilledNetworkMessage& message) {
    if (_vehicle) _vehicle->HandleNetworkMessage(message);
    if (_soldier) _soldier->HandleNetworkMessage(message);
}

void NetworkEntity::HandleNetworkMessage(const VehicleComponentDamagedNetworkMessage& message) {
    // Any kind of part can be damaged, so no cast is needed here.
    if (auto* const part = FindPart(message.ComponentNetworkId, "component"))
        part->HandleNetworkMessage(message);
}

void NetworkEntity::HandleNetworkMessage(const VehicleComponentRepairedNetworkMessage& message) {
    if (auto* const part = FindPart(message.ComponentNetworkId, "component"))
        part->HandleNetworkMessage(message);
}

void NetworkEntity::HandleNetworkMessage(const IsAimingNetworkMessage& message) {
    if (_soldier) {
        _soldier->HandleNetworkMessage(message);
    } else {
        PeerLog::Warning("Received IsAiming message for entity without soldier");
    }
}

void NetworkEntity::HandleNetworkMessage(const IsEquippedForCloseAssaultNetworkMessage& message) {
    if (_soldier) {
        _soldier->HandleNetworkMessage(message);
    } else {
        PeerLog::Warning(
            "Received IsEquippedForCloseAssaultNetworkMessage message for entity without soldier");
    }
}

} // namespace Zelkova
