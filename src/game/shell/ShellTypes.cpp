#include "engine/scene/reflection/TypeRegistry.h"
#include "game/GameTypes.h"
#include "game/shell/SceneLoader.h"
#include "game/shell/SceneRoots.h"
#include "game/shell/TipsManager.h"
#include "game/shell/audio/AudioUtils.h"
#include "game/shell/behaviours/BakedMeshAnimator.h"
#include "game/shell/behaviours/DestroyWhenDead.h"

namespace Zelkova {

void RegisterShellTypes(engine::TypeRegistry& types) {
    types.Add<Base, Bootstrap, SceneLoader, TipsManager>();
    types.Add<AudioUtils, BakedMeshAnimator, DestroyWhenDead>();
}

} // namespace Zelkova
