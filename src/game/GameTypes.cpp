/*
 * Registers the types of each part of the game in the one registry that the caller passes in.
 */
#include "game/GameTypes.h"

namespace Zelkova {

void RegisterGameTypes(engine::TypeRegistry& types) {
    RegisterBattleScreenTypes(types);
    RegisterBattleTypes(types);
    RegisterInputTypes(types);
    RegisterNetTypes(types);
    RegisterMenuTypes(types);
    RegisterOnlineTypes(types);
    RegisterScenarioTypes(types);
    RegisterShellTypes(types);
    RegisterVelaGuiTypes(types);
}

} // namespace Zelkova
