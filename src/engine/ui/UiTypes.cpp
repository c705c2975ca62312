/*
 * Adds the interface's component types to the registry it is given, in groups: boxes and canvases,
 * graphics, layout, widgets, event modules with their raycasters, and VR devices.
 */
#include "engine/ui/UiTypes.h"

#include "engine/scene/reflection/TypeRegistry.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/Raycaster.h"
#include "engine/ui/events/VrPointer.h"
#include "engine/ui/graphics/Picture.h"
#include "engine/ui/text/Label.h"
#include "engine/ui/widgets/InputField.h"
#include "engine/ui/widgets/ScrollView.h"
#include "engine/ui/widgets/Slider.h"

namespace engine {

// The types are spelled out as template arguments, so this function covers a new component only
// once it is named in one of the lists.
void RegisterUiTypes(TypeRegistry& types) {
    types.Add<Rectangle, Canvas, CanvasGroup, RectMask>();
    types.Add<Picture, RawPicture, Label, RichLabel>();
    types.Add<LayoutElement, SizeToContent, HorizontalLayout, VerticalLayout, GridLayout>();
    types.Add<Button, InputField, RichInputField, ScrollView, Slider, Toggle, ToggleGroup>();
    types.Add<EventSystem, MouseModule, VrPointerModule, GraphicRaycaster, VrPointerRaycaster>();
    types.Add<VrPointer, VrKeyboard>();
}

} // namespace engine
