/*
 * Adds the session manager, the platoon types and the syncing types to the registry it is given,
 * and touches nothing else, so the caller picks the moment.
 */
#include "engine/scene/reflection/TypeRegistry.h"
#include "game/GameTypes.h"
#include "game/net/NetworkManager.h"
#include "game/net/platoon/MultiplayerUnitRepository.h"
#include "game/net/sync/DeadReckonSender.h"
#include "game/net/sync/DeadReckoner.h"
#include "game/net/sync/NetworkEntity.h"
#include "game/net/sync/NetworkEntityReceiver.h"

namespace Zelkova {

void RegisterNetTypes(engine::TypeRegistry& types) {
    types.Add<NetworkManager, MultiplayerUnitRepository, PlatoonUnit>();
    types.Add<DeadReckoner, HumanDeadReckonSender, NetworkEntity, NetworkEntityReceiver,
              VehicleDeadReckonSender>();
}

} // namespace Zelkova
