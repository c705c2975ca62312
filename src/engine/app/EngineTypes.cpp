#include "engine/app/EngineTypes.h"

#include "engine/animation/AnimationTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/behavior/BehaviorTree.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderTypes.h"
#include "engine/terrain/Terrain.h"

namespace engine {

void RegisterEngineTypes(TypeRegistry& types) {
    RegisterAnimationTypes(types);
    RegisterAudioTypes(types);
    RegisterBehaviorTypes(types);
    RegisterNavigationTypes(types);
    RegisterPhysicsTypes(types);
    RegisterRenderTypes(types);
    RegisterTerrainTypes(types);
}

} // namespace engine
