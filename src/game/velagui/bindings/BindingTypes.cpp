/*
 * Hands the binding classes that scenes can use to the type registry, in groups of related
 * widgets. Shared bases such as PropertyBinding, CommandBinding, TriggerBinding and SpriteBinding
 * are not in the lists; a subclass names its base through Extends in its own Describe.
 */
#include "engine/scene/reflection/TypeRegistry.h"
#include "game/GameTypes.h"
#include "game/velagui/bindings/CollectionBindings.h"
#include "game/velagui/bindings/GraphicBindings.h"
#include "game/velagui/bindings/InputBindings.h"
#include "game/velagui/bindings/PointerBindings.h"
#include "game/velagui/bindings/SizeBindings.h"
#include "game/velagui/bindings/SparseCollectionBinding.h"
#include "game/velagui/bindings/SwitchBindings.h"
#include "game/velagui/bindings/TextBindings.h"
#include "game/velagui/bindings/TriggerBindings.h"

namespace Zelkova {

// A new binding class has to be added to one of these lists to be registered here; including its
// header is not enough.
void RegisterBindingTypes(engine::TypeRegistry& types) {
    types.Add<ClickBinding, DragBinding, DropBinding, EndDragBinding, HoverBinding,
              PointerDownBinding, TapBinding>();
    types.Add<ActiveTriggerBinding, AnimatorTriggerBinding, AudioTriggerBinding,
              ParticleEmissionTriggerBinding, ParticleTriggerBinding, ScrollTriggerBinding,
              WhirpoolToTargetBinding>();
    types.Add<ActiveBinding, AnchorBoolBinding, InteractiveBinding, ScrollBinding, StateActivation,
              StatesActiveBinding, VisibleBinding>();
    types.Add<HeightBinding, LerpRectHeightExpansionBinding, RectSizePercentageBinding,
              ScaleBinding>();
    types.Add<RichTextBinding, RichTextFadeBinding, RichTextFontSizeStateBinding, TextBinding,
              TextFadeBinding>();
    // Holds the colour and alpha bindings of rich text too, apart from the other text bindings
    // above.
    types.Add<ButtonImageBinding, ColorBinding, ImageAlphaBinding, ImageBinding, ImageFillBinding,
              NullableImageBinding, ParticleSystemTextureBinding, RawImageBinding,
              RichTextAlphaBinding, RichTextColorBinding>();
    types.Add<InputFieldBinding, PropertyToPropertyBinding, RichTextInputFieldBinding,
              SliderBinding, SliderMaxBinding, SliderMinBinding, ToggleBinding>();
    // StaticCollectionBinding stands with the collections for its use, though it derives directly
    // from PropertyBinding.
    types.Add<CollectionBinding, SegueCompleteCollectionBinding, SparseCollectionBinding,
              StaticCollectionBinding>();
}

} // namespace Zelkova
