#include "engine/scene/reflection/TypeRegistry.h"
#include "game/GameTypes.h"
#include "game/shell/SceneLoader.h"
#include "game/shell/SceneRoots.h"
#include "game/shell/TipsManager.h"

namespace Zelkova {

void RegisterShellTypes(engine::TypeRegistry& types) {
    types.Add<Base, Bootstrap, SceneLoader, TipsManager>();
}

} // namespace Zelkova
