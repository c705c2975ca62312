#include "engine/app/EngineTypes.h"

#include "engine/animation/AnimationTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/terrain/Terrain.h"

namespace engine {

void RegisterEngineTypes(TypeRegistry& types) {
    RegisterAnimationTypes(types);
    RegisterAudioTypes(types);
    RegisterRenderTypes(types);
    RegisterTerrainTypes(types);
}

} // namespace engine
