// The placement, culling and visibility of a view model.

#include "engine/ui/Canvas.h"
#include "game/shell/utilities/ObjectInstancePool.h"
#include "game/velagui/ViewModel.h"
#include "game/velagui/ViewModelVisibilityGroup.h"
#include "game/velagui/bindings/Binding.h"

namespace Zelkova {

using engine::Rect;
using engine::Rectangle;
using engine::Vec2;

engine::Canvas* ViewModel::GetCanvas() const {
    return FindAbove<engine::Canvas>(engine::Inactive::Include);
}

// The flag changes before the group hears of it. The group may answer by hiding siblings through
// this same method, and the early return for an unchanged value keeps such calls from going round
// in circles.
void ViewModel::SetVisible(bool isVisible) {
    if (std::exchange(_isVisible, isVisible) == isVisible) return;
    UpdateVisibility();
    ViewModelVisibilityGroup::Report(*this, isVisible);
}

void ViewModel::SetCullAgainst(Rectangle* rectangle) {
    _cullAgainst = rectangle;
}

void ViewModel::SetPositionOverCamera(engine::Camera* camera) {
    _positionOverCamera = camera;
}

// Siblings are ordered level by level, so each ancestor below the canvas has to move to the end as
// well. An object that has a canvas itself stays where it is.
void ViewModel::BringToFront() {
    for (engine::SceneObject* object = &Object(); object && !object->Find<engine::Canvas>();
         object = object->Parent()) {
        object->SetSiblingIndex(std::numeric_limits<int>::max());
    }
}

void ViewModel::UpdatePosition() {
    if (!_positionOverObject && !_clampToScreenEdges) return;
    engine::Canvas* const canvas = GetCanvas();
    if (!canvas) return;
    // Following comes first, so that the clamp corrects the new position and has the last word.
    if (_positionOverObject) FollowObject(canvas->GetRectangle().LocalRect());
    if (_clampToScreenEdges) ClampTo(*canvas);
}

void ViewModel::FollowObject(const Rect& canvasRect) {
    const auto* const camera =
        _positionOverCamera ? _positionOverCamera.Get() : engine::Camera::Main();
    if (!camera) return;

    engine::Vec3 point =
        camera->WorldToViewport(_positionOverObject->Position() + _positionOverWorldOffset);
    // A point behind the camera projects mirrored, so x is flipped and the point is put on the
    // bottom edge: x = 0.2 becomes 0.8. With z at 0 it counts as in front and stays shown.
    if (point.z < 0.0f && _clampToScreenEdges) point = {1.0f - point.x, 0.0f, 0.0f};
    const bool isBehind = point.z < 0.0f;
    if (std::exchange(_isBehind3d, isBehind) != isBehind) UpdateVisibility();
    if (isBehind) return;

    const Vec2 fromCenter = (Vec2(point) - 0.5f) * canvasRect.Size();
    Rectangle::Of(Object()).SetAnchoredPosition(fromCenter + _positionOverCanvasOffset);
}

void ViewModel::ClampTo(engine::Canvas& canvas) {
    Rectangle& rectangle = Rectangle::Of(Object());
    const Rect bounds = rectangle.BoundsIn(canvas.Object());
    const Vec2 half = canvas.GetRectangle().Size() * 0.5f;
    Vec2 position = rectangle.AnchoredPosition();
    // Edges are measured from the canvas centre. With half = 960, a right edge at 1000 moves it 40
    // left, and a left edge at -1000 moves it 40 right. If both stick out, the right or top edge
    // is the one brought in.
    for (const int axis : {0, 1}) {
        const float excess = bounds.max[axis] - half[axis];
        position[axis] -= excess > 0.0f ? excess : std::min(bounds.min[axis] + half[axis], 0.0f);
    }
    rectangle.SetAnchoredPosition(position);
}

void ViewModel::UpdateCulling() {
    const engine::Canvas* const canvas = _cullAgainst ? GetCanvas() : nullptr;
    if (!canvas) return;

    const Rect own = Rectangle::Of(Object()).BoundsIn(canvas->Object());
    const Rect other = _cullAgainst->BoundsIn(canvas->Object());
    // The comparisons are strict: rectangles that only touch, such as x ranges 0 to 100 and 100 to
    // 200, count as culled.
    const bool overlaps = other.max.x > own.min.x && other.min.x < own.max.x &&
                          other.max.y > own.min.y && other.min.y < own.max.y;
    if (std::exchange(_isCulled, !overlaps) == !overlaps || !_visiblePooledContentTemplate) return;

    if (overlaps) {
        AttachPooledContent();
    } else if (_currentVisibleContent && !_isDestroyed) {
        ObjectInstancePool::GetPool(_visiblePooledContentTemplate).Return(*_currentVisibleContent);
        OnContentHidden();
    }
}

void ViewModel::AttachPooledContent() {
    engine::SceneObject& content = ObjectInstancePool::GetPool(_visiblePooledContentTemplate).Get();
    _currentVisibleContent = &content;
    content.SetParent(&Object(), engine::Keep::LocalPose);
    content.SetLocalScale(engine::Vec3(1.0f));
    Rectangle::Of(content).SetAnchoredPosition({});
    // The bindings must point at this view model before SetData runs, so that what it announces
    // reaches them. SetData gets a copy because the base assigns its argument to _previousData.
    content.FindOrAdd<BindingsCollector>().Rebind(*this);
    SetData(engine::Value(_previousData));
    OnContentVisible();
}

// Either reason alone hides it, so coming back in front of the camera does not reveal one that was
// set invisible.
void ViewModel::UpdateVisibility() {
    const bool isShown = _isVisible && !_isBehind3d;
    auto& group = Object().FindOrAdd<engine::CanvasGroup>();
    group.SetAlpha(isShown ? 1.0f : 0.0f);
    group.SetBlocksRays(isShown);
    group.SetInteractable(isShown);
}

} // namespace Zelkova
