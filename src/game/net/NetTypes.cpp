#include "engine/scene/reflection/TypeRegistry.h"
#include "game/GameTypes.h"
#include "game/net/NetworkManager.h"
#include "game/net/platoon/MultiplayerUnitRepository.h"

namespace Zelkova {

void RegisterNetTypes(engine::TypeRegistry& types) {
    types.Add<NetworkManager, MultiplayerUnitRepository, PlatoonUnit>();
}

} // namespace Zelkova
