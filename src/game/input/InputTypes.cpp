/*
 * Adds the input components to the type registry that the caller passes in, grouped roughly by
 * role: devices and driving, things shown in the view, interface modules, scene switches and
 * device placeholders.
 */
#include "engine/scene/reflection/TypeBuilder.h"
#include "engine/scene/reflection/TypeRegistry.h"
#include "game/GameTypes.h"
#include "game/input/Activators.h"
#include "game/input/ClearHatch.h"
#include "game/input/DesktopInput.h"
#include "game/input/DeviceMounts.h"
#include "game/input/Faders.h"
#include "game/input/InputSourceSelector.h"
#include "game/input/OrientWithGravity.h"
#include "game/input/PointerModules.h"
#include "game/input/Reticle.h"
#include "game/input/StandInHatch.h"
#include "game/input/TargetOverlay.h"
#include "game/input/TouchJoystick.h"
#include "game/input/VehicleInput.h"
#include "game/input/VrKeyboardPropertyDelegate.h"

namespace Zelkova {

void RegisterInputTypes(engine::TypeRegistry& types) {
    types.Add<InputSourceSelector, VehicleInput, DesktopInput, ControlInput, TouchJoystick>();
    // `QuadFader` is not added itself; it serves as the base of the two faders listed here.
    types.Add<Reticle, MoveToWorldCursor, TargetOverlay, ScreenFader, RecenterFader, ClearHatch>();
    // `ViewPointerModule` is likewise represented by its two derived modules.
    types.Add<GazeInputModule, ReticleInputModule, AutoRaycaster, VrKeyboardPropertyDelegate>();
    types.Add<ActivateChildrenOnPlatform, ActivateChildrenWhenPointerAvailable,
              DeactivateChildrenWhenPointerAvailable, ActivateChildrenWithDelay,
              ActiveWithAppButton, OrientWithGravity, StandInHatch>();
    // These include the two concrete pointers, but not their base `PointerMount`, whose setting is
    // described in its own class.
    types.Add<EditorVrHeadEmulator, DebugInput, OculusDashManager, OculusInputManager,
              VrCameraMount, OculusPointer, OpenVrPointer>();
}

} // namespace Zelkova
