#pragma once

#include "engine/scene/Component.h"
#include "game/net/wire/NetworkMessages.h"

#include <map>

namespace Zelkova {

class DeadReckoner;
class Soldier;
class Vehicle;
class VehicleComponent;

/// A unit's address in a two-player match, on its root. It hands each message about the unit to the
/// part that replays it.
class NetworkEntity : public engine::Component {
public:
    /// Tells the other client something about the unit that `part` belongs to; `fill` sets the rest
    /// of the message. Does nothing in a solo match, or for a unit without an entity.
    template <class Message, class Fill>
    static void Send(const engine::Component& part, Fill fill) {
        const NetworkEntity* const entity = InMatchAbove(part);
        if (!entity) return;
        auto& message = NetworkMessageRegistry::GetNetworkMessage<Message>();
        fill(message);
        entity->SendMessage(message);
    }
    template <class Message>
    static void Send(const engine::Component& part) {
        Send<Message>(part, [](Message&) {});
    }

    /// The same on both clients.
    std::uint8_t NetworkId() const { return _networkId; }
    void SetNetworkId(std::uint8_t id) { _networkId = id; }

    /// Addresses the message to this unit's twin and sends it.
    void SendMessage(EntityNetworkMessage& message) const;

    void HandleNetworkMessage(const HumanDeadReckonNetworkMessage& message);
    void HandleNetworkMessage(const VehicleDeadReckonNetworkMessage& message);
    void HandleNetworkMessage(const ShootNetworkMessage& message);
    void HandleNetworkMessage(const ImpactNetworkMessage& message);
    void HandleNetworkMessage(const KilledNetworkMessage& message);
    void HandleNetworkMessage(const VehicleComponentDamagedNetworkMessage& message);
    void HandleNetworkMessage(const VehicleComponentRepairedNetworkMessage& message);
    void HandleNetworkMessage(const IsAimingNetworkMessage& message);
    void HandleNetworkMessage(const IsEquippedForCloseAssaultNetworkMessage& message);

private:
    static const NetworkEntity* InMatchAbove(const engine::Component& part);

    void OnFirstFrame() override;
    engine::Routine RegisterNextFrame();

    void Follow(const DeadReckonNetworkMessage& message);
    /// Warns when there is none; `kind` is what the message takes it for.
    VehicleComponent* FindPart(std::uint8_t id, std::string_view kind) const;

    std::uint8_t _networkId = 0;
    engine::Ref<DeadReckoner> _deadReckoner;
    engine::Ref<Vehicle> _vehicle;
    engine::Ref<Soldier> _soldier;
    std::map<std::uint8_t, engine::Ref<VehicleComponent>> _componentsByNetworkId;
};

} // namespace Zelkova
