/*
 * Finds the root of nested canvases, fits screen canvases to the picture, and runs layout and
 * drawing over the objects below. Layout and visits first bring the index up to date, then hold
 * its walk while they use it. A visit passes its context down by value: scopes on an object narrow
 * it for that object's graphics and children, and siblings get it unnarrowed.
 */
#include "engine/ui/Canvas.h"

#include "engine/device/Input.h"
#include "engine/scene/reflection/TypeBuilder.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/events/Raycaster.h"
#include "engine/ui/graphics/Graphic.h"
#include "engine/ui/layout/Layout.h"

namespace engine {
namespace {

// Far enough in front of a screen canvas for whatever on it is turned out of its plane.
constexpr float ScreenRayDepth = 10000.0f;

/// The enabled components of the class from `first` on, for those that an index does not list.
template <class T, class Action>
void ForEachEnabled(const SceneObject& object, int first, Action action) {
    for (int index = first; index < object.ComponentCount(); ++index) {
        Component& component = object.ComponentAt(index);
        T* const match = component.IsEnabled() ? dynamic_cast<T*>(&component) : nullptr;
        if (match) action(*match);
    }
}

void Visit(const SceneObject& object, int place, GraphicContext context, const CanvasIndex& index,
           const Canvas::Visitor& visit) {
    if (!object.IsActiveSelf()) return;
    const CanvasIndex::Entry* const entry = index.At(place, object);
    Raycaster* const raycaster = entry ? entry->raycaster : object.Find<Raycaster>();
    // The nearest raycaster replaces the one inherited from above.
    if (raycaster) context.raycaster = raycaster;

    // Components added since the object was listed come after those that were.
    const int unlisted = entry ? entry->componentCount : 0;
    // All scopes narrow the context before the first graphic is visited, so a mask also clips a
    // graphic that precedes it on the same object. Whether a component is enabled is asked now, as
    // the index lists disabled ones too.
    if (entry) {
        for (const auto& [component, scope] : entry->scopes) {
            if (component->IsEnabled()) scope->Narrow(context);
        }
    }
    ForEachEnabled<GraphicScope>(object, unlisted,
                                 [&](GraphicScope& scope) { scope.Narrow(context); });
    if (entry) {
        for (Graphic* const graphic : entry->graphics) {
            if (graphic->IsEnabled()) visit(*graphic, context);
        }
    }
    ForEachEnabled<Graphic>(object, unlisted, [&](Graphic& graphic) { visit(graphic, context); });

    // Below an object that the index does not list, no place is known, so the children start from
    // `Unknown`.
    int child = entry ? CanvasIndex::FirstChild(place) : CanvasIndex::Unknown;
    for (int number = 0; number < object.ChildCount(); ++number) {
        Visit(object.Child(number), child, context, index, visit);
        child = index.NextSibling(child);
    }
}

} // namespace

void Canvas::Describe(TypeBuilder<Canvas>& type) {
    type.Setting("space", &Canvas::_space)
        .Setting("sortOrder", &Canvas::_sortOrder)
        .Setting("referenceHeight", &Canvas::_referenceHeight)
        .Setting("camera", &Canvas::_camera);
}

Canvas& Canvas::Root() {
    const SceneObject* const parent = Object().Parent();
    // The record runs from the parent to the top of the scene, so a change at any level above
    // makes the search run again. A canvas without a parent records an empty chain, which holds
    // until it gets one.
    if (_root && _searched.Holds(parent)) return *_root;
    Canvas* const outer = parent ? parent->FindAbove<Canvas>(Inactive::Include) : nullptr;
    _root = outer ? &outer->Root() : this;
    _searched.Record(parent);
    return *_root;
}

std::optional<Ray> Canvas::RayThrough(Vec2 screenPoint) {
    // World coordinates on a screen canvas are pixels, so the point itself is the ray's x and y.
    if (!IsWorldSpace()) return Ray{{screenPoint, -ScreenRayDepth}, Axis::Forward};
    const Camera* const camera = EventCamera();
    if (!camera) return std::nullopt;
    return camera->ViewportPointToRay(screenPoint / Headset::Current().EyeImageSize());
}

bool Canvas::HasRaycaster() {
    // Within a walk the index keeps to what it listed before.
    const bool listsEverything = !_index.IsWalked();
    const CanvasIndex::Walk walk = _index.Update(Object());
    // During an outer walk the list may lack a raycaster added since, so the answer is then yes
    // rather than a doubtful no.
    return !listsEverything || _index.ListsRaycaster();
}

void Canvas::UpdateLayout() {
    // This comes before the layout, which works with the size set here.
    FitToScreen();
    const CanvasIndex::Walk walk = _index.Update(Object());
    Layout::Rebuild(Object(), _index);
}

void Canvas::VisitGraphics(const Visitor& visit) {
    const CanvasIndex::Walk walk = _index.Update(Object());
    Visit(Object(), 0, {.root = &Object()}, _index, visit);
}

void Canvas::OnActivated() {
    UiSystem::Get().Add(*this);
    FitToScreen();
}

void Canvas::OnDeactivated() {
    UiSystem::Get().Remove(*this);
}

void Canvas::FitToScreen() {
    // Only the outermost canvas is fitted; one inside another is part of it and keeps its own pose
    // and scale.
    if (_space != OverlaySpace::Screen || &Root() != this) return;
    const Vec2 screen = Input::ScreenSize();
    Object().SetPose({screen * 0.5f, 0.0f}, NoRotation);
    // The scale is left alone in between, so that it can be animated.
    if (std::exchange(_fittedScreen, screen) == screen) return;

    // On a screen of 1920 by 1080 with a reference height of 720 the scale is 1.5 and the canvas
    // measures 1280 by 720 units.
    const float scale = _referenceHeight > 0.0f ? screen.y / _referenceHeight : 1.0f;
    Object().SetLocalScale(Vec3(scale));
    GetRectangle().SetSizeOffset(screen / scale);
}

void CanvasGroup::Describe(TypeBuilder<CanvasGroup>& type) {
    type.Setting("alpha", &CanvasGroup::_alpha)
        .Setting("blocksRays", &CanvasGroup::_blocksRays)
        .Setting("interactable", &CanvasGroup::_isInteractable)
        .Property("Alpha", &CanvasGroup::Alpha, &CanvasGroup::SetAlpha);
}

void CanvasGroup::Narrow(GraphicContext& context) {
    // Nested groups multiply: 0.5 within 0.5 leaves 0.25. For rays, one group that lets them
    // through is enough, whatever those inside it say.
    context.alpha *= _alpha;
    context.blocksRays &= _blocksRays;
}

void RectMask::Narrow(GraphicContext& context) {
    const Rect own = Rectangle::Of(Object()).BoundsIn(*context.root);
    // Without an outer mask the own rectangle stands in for it, and the intersection below leaves
    // it unchanged. Both are in the root's space, so masks on differently placed objects can be
    // compared.
    const Rect outer = context.clip.value_or(own);
    context.clip = Rect{glm::max(own.min, outer.min), glm::min(own.max, outer.max)};
}

} // namespace engine
