/*
 * Subscribes one handler for each class of unit message and routes by the entity id in the
 * message. Entities register themselves through the service, and a message that comes before its
 * unit has registered is dropped.
 */
#include "game/net/sync/NetworkEntityReceiver.h"

#include "engine/scene/Services.h"
#include "game/net/NetworkManager.h"
#include "game/net/sync/NetworkEntity.h"
#include "game/scenario/ScenarioState.h"

namespace Zelkova {

void NetworkEntityReceiver::OnCreated() {
    engine::Services::Register(this);
}

void NetworkEntityReceiver::OnFirstFrame() {
    // Returning here also keeps a solo match from creating a network manager, which Instance()
    // does on demand.
    if (!ScenarioState::IsMultiplayer()) return;
    Listen<HumanDeadReckonNetworkMessage, VehicleDeadReckonNetworkMessage, ShootNetworkMessage,
           ImpactNetworkMessage, VehicleComponentDamagedNetworkMessage, KilledNetworkMessage,
           VehicleComponentRepairedNetworkMessage, IsAimingNetworkMessage,
           IsEquippedForCloseAssaultNetworkMessage>();
}

void NetworkEntityReceiver::Register(NetworkEntity& entity) {
    _entitiesByNetworkId[entity.NetworkId()] = &entity;
}

// Each class listed gets its own Deliver, so NetworkEntity must have a matching
// HandleNetworkMessage overload.
template <class... Messages>
void NetworkEntityReceiver::Listen() {
    NetworkManager& network = NetworkManager::Instance();
    (network.AddHandler<Messages>(this, &NetworkEntityReceiver::Deliver<Messages>), ...);
}

template <class Message>
void NetworkEntityReceiver::Deliver(const Message& message) {
    // The one-byte id cannot exceed the 256 slots.
    if (NetworkEntity* const entity = _entitiesByNetworkId[message.EntityNetworkId]) {
        entity->HandleNetworkMessage(message);
    }
}

} // namespace Zelkova
