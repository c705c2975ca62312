/*
 * Enters the interface's component types in the type registry it is given, group by group: the
 * application and view models, helpers, navigation, behaviours and segues.
 */
#include "engine/scene/reflection/TypeRegistry.h"
#include "game/GameTypes.h"
#include "game/velagui/ViewModelVisibilityGroup.h"
#include "game/velagui/application/Toaster.h"
#include "game/velagui/behaviours/Companions.h"
#include "game/velagui/behaviours/ScrollToMe.h"
#include "game/velagui/behaviours/WidgetBehaviours.h"
#include "game/velagui/bindings/Binding.h"
#include "game/velagui/navigation/PagedViewModel.h"
#include "game/velagui/navigation/RootViewStack.h"
#include "game/velagui/navigation/TransitionButtons.h"
#include "game/velagui/segues/SegueKinds.h"

namespace Zelkova {

// Nothing here discovers types by itself, so a new component has to be named in one of these
// lists. A base class does not stand for its derived ones: `Segue` is listed along with each of
// its kinds.
void RegisterVelaGuiTypes(engine::TypeRegistry& types) {
    types.Add<VelaApplication, ViewModel, ToastViewModel, ViewModelVisibilityGroup>();
    types.Add<BindingsCollector, CurveHost>();
    types.Add<AnimationBroadcaster, PagedViewModel, RootViewStack, TabbedViewModel,
              TransitionButton, TransitionNextButton, TransitionOutButton, TransitionOutLater>();
    types.Add<CarouselItem, Drag, FadeIn, ScrollToMe, ScrollToMeOnCall, SequencedChildActivate,
              WhirlpoolToTarget>();
    types.Add<GuiWorldPositioner, MatchCanvasColor, ModalRaycasting>();
    // The bindings are left to a function of their own, which fills the same registry.
    RegisterBindingTypes(types);
    types.Add<Segue, AnimationSegue, AppearSegue, BounceSegue, EmptySegue, FadeSegue, FlipSegue,
              FoldSegue, PopSegue, ScreechSegue, ShakeSegue, SlideSegue, StretchSegue, SwingSegue,
              ToastSegue, WipeSegue>();
}

} // namespace Zelkova
