/*
 * Enters the shell's component types in the type registry, in groups that roughly follow the
 * folders of the headers above.
 */
#include "engine/scene/reflection/TypeRegistry.h"
#include "game/GameTypes.h"
#include "game/shell/GooglePlayLoader.h"
#include "game/shell/ScenarioUnloader.h"
#include "game/shell/SceneLoader.h"
#include "game/shell/SceneRoots.h"
#include "game/shell/TipsManager.h"
#include "game/shell/audio/AudioUtils.h"
#include "game/shell/audio/SceneAudio.h"
#include "game/shell/behaviours/BakedMeshAnimator.h"
#include "game/shell/behaviours/DestroyWhenDead.h"
#include "game/shell/behaviours/Motion.h"
#include "game/shell/behaviours/Population.h"
#include "game/shell/behaviours/Presentation.h"
#include "game/shell/diagnostics/Diagnostics.h"
#include "game/shell/display/DeviceQuality.h"
#include "game/shell/display/OcclusionCuller.h"
#include "game/shell/terrain/TerrainShadow.h"

namespace Zelkova {

// A new type needs both its header above and a place in one of these lists. Within a call the
// names are in alphabetical order, ignoring case.
void RegisterShellTypes(engine::TypeRegistry& types) {
    // SceneRoot is left out: its constructor is protected, and it serves only as the base of Base
    // and Bootstrap. SceneLoader and TipsManager are listed even though CreateSingletons adds them
    // in code.
    types.Add<Base, Bootstrap, GooglePlayLoader, ScenarioUnloader, SceneLoader, TipsManager>();
    types.Add<AudioUtils, FadeOutSound, MusicManager, PlayRandomAudioOnActivate,
              PlaySoundOnActivate, UIAudio>();
    types.Add<DisableOnDesktopVr, DrapeTerrainVertices, DynamicResolutionScaler, OcclusionCuller,
              PerformanceScaler, TerrainShadow>();
    // FPSLogger is likewise both listed here and added by CreateSingletons.
    types.Add<DestroyLogger, DisablerPerfTool, FPSLogger, PerfTools>();
    types.Add<BaseGrunt, FaceCamera, LookAt, RotateZDelayed, SimpleTide, SlavePose,
              TogglePositionTrigger>();
    types.Add<BakedMeshAnimator, BakeMeshAnimation, BaseStaff, CameraController, ImageAnimator,
              ReanimateOnActivate>();
    types.Add<Cleanup, DeactivateWithDelay, DestroyWhenDead, PlayEffect, RoundRobinActivator,
              Scatterer>();
}

} // namespace Zelkova
