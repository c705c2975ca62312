/*
 * Adds the battle's view models, and the activator that shows a view by the look direction, to the
 * type registry it is handed, so that one call covers the panels, overlays, markers and notices.
 */
#include "engine/scene/reflection/TypeBuilder.h"
#include "engine/scene/reflection/TypeRegistry.h"
#include "game/GameTypes.h"
#include "game/screens/battle/AfterActionReport.h"
#include "game/screens/battle/ControlOverlays.h"
#include "game/screens/battle/Markers.h"
#include "game/screens/battle/Notices.h"
#include "game/screens/battle/QuitPanels.h"
#include "game/screens/battle/RecenterViewModel.h"
#include "game/screens/battle/TransitionPanels.h"
#include "game/screens/battle/UnitOrdersViewModel.h"

namespace Zelkova {

void RegisterBattleScreenTypes(engine::TypeRegistry& types) {
    types.Add<UnitOrdersViewModel, OnboardCommandsViewModel>();
    types.Add<AfterActionReportViewModel, AwardViewModel, LevelUpPopupViewModel>();
    types.Add<GunnerTargetViewModel, VictoryLocationViewModel, LookDirectionViewActivator>();
    // ControlOverlay itself is not added: it serves as the base of the desktop and mobile
    // overlays, whose Describe takes in its properties through Extends.
    types.Add<DesktopOverlayViewModel, MobileControlsViewModel, PerformanceViewModel,
              FPSViewModel>();
    types.Add<VrQuitViewModel, AbandonScenarioViewModel, DevicePlayerKilledViewModel>();
    types.Add<RecenterViewModel, TipViewModel, AlertViewModel, DebugInputViewModel,
              TouchLookPromptViewModel>();
    types.Add<SceneTransitionTipViewModel, LoadingSceneViewModel>();
}

} // namespace Zelkova
