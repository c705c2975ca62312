#pragma once

#include "engine/core/Geometry.h"
#include "engine/scene/Component.h"

namespace engine {

class Raycaster;
class Rectangle;

/// A graphic under the pointer.
struct UiHit {
    /// None for a miss.
    Ref<SceneObject> object;
    Ref<Raycaster> raycaster;
    Vec3 point{};
};

struct UiEvent {
    /// Set by a handler to keep the event from having its usual consequence.
    bool isUsed = false;
};

/// One pointer's state, carried from frame to frame. Positions are screen pixels.
struct PointerEvent : UiEvent {
    /// Where the pointer meets the plane of `rectangle`, as the raycaster of the press sees it.
    std::optional<Vec3> ProjectOnto(const Rectangle& rectangle) const;

    Vec2 position{};
    Vec2 delta{};
    Vec2 scrollDelta{};
    /// A pointing controller's own ray.
    std::optional<Ray> ray;
    UiHit hit;

    /// The object that the pointer is on, followed by its ancestors.
    std::vector<Ref<SceneObject>> hovered;

    Vec2 pressPosition{};
    UiHit pressHit;
    Ref<SceneObject> pressTarget;
    Ref<SceneObject> lastPressTarget;
    bool isEligibleForClick = false;
    int clickCount = 0;
    float clickTime = 0.0f;

    Ref<SceneObject> dragTarget;
    bool isDragging = false;
    bool usesDragThreshold = true;
};

// A component hears an event by deriving from its handler.
// clang-format off
struct UiHandler { virtual ~UiHandler() = default; };
struct PointerEnterHandler : UiHandler { virtual void OnPointerEnter(PointerEvent& event) = 0; };
struct PointerExitHandler : UiHandler { virtual void OnPointerExit(PointerEvent& event) = 0; };
struct PointerDownHandler : UiHandler { virtual void OnPointerDown(PointerEvent& event) = 0; };
struct PointerUpHandler : UiHandler { virtual void OnPointerUp(PointerEvent& event) = 0; };
struct PointerClickHandler : UiHandler { virtual void OnPointerClick(PointerEvent& event) = 0; };
struct PotentialDragHandler : UiHandler { virtual void OnPotentialDrag(PointerEvent& event) = 0; };
struct BeginDragHandler : UiHandler { virtual void OnBeginDrag(PointerEvent& event) = 0; };
struct DragHandler : UiHandler { virtual void OnDrag(PointerEvent& event) = 0; };
struct EndDragHandler : UiHandler { virtual void OnEndDrag(PointerEvent& event) = 0; };
struct DropHandler : UiHandler { virtual void OnDrop(PointerEvent& event) = 0; };
struct ScrollHandler : UiHandler { virtual void OnScroll(PointerEvent& event) = 0; };
struct SelectHandler : UiHandler { virtual void OnSelect(UiEvent& event) = 0; };
struct DeselectHandler : UiHandler { virtual void OnDeselect(UiEvent& event) = 0; };
struct UpdateSelectedHandler : UiHandler { virtual void OnUpdateSelected(UiEvent& event) = 0; };
struct SubmitHandler : UiHandler { virtual void OnSubmit(UiEvent& event) = 0; };
// clang-format on

namespace UiEvents {

/// The enabled components of an active object that are such handlers, in their order.
template <class Handler>
std::vector<Ref<Handler>> HandlersOn(const SceneObject* object) {
    std::vector<Ref<Handler>> handlers;
    for (int index = 0; object && index < object->ComponentCount(); ++index) {
        Component& component = object->ComponentAt(index);
        auto* const handler = dynamic_cast<Handler*>(&component);
        if (handler && component.IsActiveAndEnabled()) handlers.emplace_back(handler);
    }
    return handlers;
}

/// The nearest object at or above `object` that has such a handler.
template <class Handler>
SceneObject* FindReceiver(SceneObject* object) {
    while (object && HandlersOn<Handler>(object).empty()) {
        object = object->Parent();
    }
    return object;
}

/// To every handler on `object`, if there is an object.
template <class Handler, class Argument, class Event>
void Send(const SceneObject* object, void (Handler::*method)(Argument&), Event& event) {
    for (const Ref<Handler>& handler : HandlersOn<Handler>(object)) {
        if (handler) (handler.Get()->*method)(event);
    }
}

/// To the nearest receiver at or above `object`, which is returned.
template <class Handler, class Argument, class Event>
SceneObject* SendUpward(SceneObject* object, void (Handler::*method)(Argument&), Event& event) {
    const Ref<SceneObject> receiver = FindReceiver<Handler>(object);
    Send(receiver.Get(), method, event);
    return receiver;
}

} // namespace UiEvents
} // namespace engine
