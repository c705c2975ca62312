/*
 * Adds the lobby, the opponent notice and the view models for choosing a force, platoon and
 * vehicle to the given registry.
 */
#include "engine/scene/reflection/TypeRegistry.h"
#include "game/GameTypes.h"
#include "game/screens/menu/multiplayer/LobbyViewModel.h"
#include "game/screens/menu/multiplayer/PlatoonBuilder.h"

namespace Zelkova {

void RegisterMultiplayerScreenTypes(engine::TypeRegistry& types) {
    types.Add<CreatePlatoonViewModel, LobbyViewModel, MultiplayerNotifier, PlatoonUnitViewModel,
              SelectForceViewModel, SelectVehicleViewModel>();
}

} // namespace Zelkova
