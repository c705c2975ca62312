#include "game/GameTypes.h"

namespace Zelkova {

void RegisterGameTypes(engine::TypeRegistry& types) {
    RegisterNetTypes(types);
    RegisterOnlineTypes(types);
    RegisterShellTypes(types);
}

} // namespace Zelkova
