/*
 * Hands one registry to the registration function of each subsystem in turn, so that content can
 * name their classes. A further subsystem with such classes needs its own call here.
 */
#include "engine/app/EngineTypes.h"

#include "engine/animation/AnimationTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/behavior/BehaviorTree.h"
#include "engine/device/DeviceTypes.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderTypes.h"
#include "engine/terrain/Terrain.h"
#include "engine/ui/UiTypes.h"

namespace engine {

void RegisterEngineTypes(TypeRegistry& types) {
    RegisterAnimationTypes(types);
    RegisterAudioTypes(types);
    RegisterBehaviorTypes(types);
    RegisterDeviceTypes(types);
    RegisterNavigationTypes(types);
    RegisterPhysicsTypes(types);
    RegisterRenderTypes(types);
    RegisterTerrainTypes(types);
    RegisterUiTypes(types);
}

} // namespace engine
