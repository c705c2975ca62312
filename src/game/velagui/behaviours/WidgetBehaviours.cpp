/*
 * The behaviours here are independent of each other. WhirlpoolToTarget, FadeIn and
 * SequencedChildActivate run as routines over several frames, Drag answers pointer events, and
 * CarouselItem works out its angle anew each frame. A whirl is started on the application instead
 * of its component, so it holds references that it checks again after each wait.
 */
#include "game/velagui/behaviours/WidgetBehaviours.h"

#include "engine/scene/reflection/TypeBuilder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/graphics/Picture.h"
#include "game/shell/utilities/Yielders.h"
#include "game/velagui/VelaApplication.h"

namespace Zelkova {

using namespace engine;

void WhirlpoolToTarget::Describe(TypeBuilder<WhirlpoolToTarget>& type) {
    type.Setting("durationSeconds", &WhirlpoolToTarget::_durationSeconds)
        .Setting("spinDegreesTotal", &WhirlpoolToTarget::_spinDegreesTotal)
        .Setting("_target", &WhirlpoolToTarget::_target)
        .Property("Target", &WhirlpoolToTarget::Target, &WhirlpoolToTarget::SetTarget);
}

void WhirlpoolToTarget::SetTarget(Rectangle* target) {
    _target = target;
    // The target is stored even if no whirl can start. MakeClone relies on the picture and canvas
    // checked here.
    if (!target || !Find<Picture>() || !FindAbove<Canvas>(Inactive::Include)) return;
    VelaApplication::Instance().StartApplicationRoutine(Whirl(this, &MakeClone()));
}

// Static, with the component passed as a reference, because the component may be gone before the
// whirl ends. Everything used before the loop must still exist when the routine first runs.
Routine WhirlpoolToTarget::Whirl(Ref<WhirlpoolToTarget> self, Ref<SceneObject> clone) {
    const Ref<Picture> picture = self->Find<Picture>();
    const Ref<Rectangle> target = self->_target;
    // Fixed at the start and flattened, so the spiral turns in the plane of the screen axes.
    const Vec3 offset(Vec2(target->Object().Position() - clone->Position()), 0.0f);
    const Vec3 scale = clone->LocalScale();
    picture->SetEnabled(false);

    for (float elapsed = 0.0f; self && target && clone && elapsed < self->_durationSeconds;) {
        const float progress = elapsed / self->_durationSeconds;
        const Quat spin = AngleAxis(self->_spinDegreesTotal * progress, Axis::Forward);
        clone->Find<CanvasGroup>()->SetAlpha(1.0f - progress);
        // Progress 0 gives the starting point. With 180 degrees in total, progress 0.5 gives half
        // the distance, turned by 90 degrees. Since the target's position is read anew, the clone
        // also follows a target that moves.
        clone->SetPosition(target->Object().Position() - spin * offset * (1.0f - progress));

        elapsed += Time::Delta();
        // Time has already advanced here, so the clamp keeps the last step from shrinking past the
        // full x scale.
        const float shrinkage = scale.x * Clamp01(elapsed / self->_durationSeconds);
        clone->SetLocalScale(scale - Vec3(shrinkage, shrinkage, 0.0f));
        co_await NextFrame();
    }
    // Runs however the loop ended, so the picture comes back even if the target or the clone has
    // vanished.
    if (picture) picture->SetEnabled(true);
    if (clone) Destroy(*clone);
}

SceneObject& WhirlpoolToTarget::MakeClone() const {
    SceneObject& canvas = FindAbove<Canvas>(Inactive::Include)->Object();
    SceneObject& clone = SceneObject::Create(Object().Name() + "Whirlpool", &canvas);

    const Rectangle& own = Rectangle::Of(Object());
    Rectangle& rectangle = clone.Add<Rectangle>();
    rectangle.SetAnchors(Vec2(0.5f), Vec2(0.5f));
    // A zero x offset, as on a widget stretched to its parent's width, would leave the clone
    // without width. The actual width then serves for both sides: 80 wide gives 80 by 80.
    rectangle.SetSizeOffset(own.SizeOffset().x == 0.0f ? Vec2(own.Size().x) : own.SizeOffset());
    rectangle.Settle();
    clone.SetPosition(Object().Position());
    clone.SetLocalScale(Object().LocalScale());
    // Whirl fades the clone through this group and does not check that it exists.
    clone.Add<CanvasGroup>();

    const Picture& original = *Find<Picture>();
    Picture& picture = clone.Add<Picture>();
    picture.SetSprite(original.GetSprite());
    picture.SetOverrideSprite(original.OverrideSprite());
    picture.SetColor(original.GetColor());
    return clone;
}

void Drag::Describe(TypeBuilder<Drag>& type) {
    type.Setting("_dragContainer", &Drag::_dragContainer)
        .Setting("_fixedYPosition", &Drag::_fixedYPosition)
        .Setting("_rotationWhenSwiping", &Drag::_rotationWhenSwiping)
        .Property("IsDragging", &Drag::IsDragging)
        .Property("DragContainer", &Drag::DragContainer, &Drag::SetDragContainer)
        .Method("ForceEndDrag", &Drag::ForceEndDrag);
}

void Drag::ForceEndDrag() {
    _isDragging = false;
    Object().FindOrAdd<CanvasGroup>().SetBlocksRays(true);
}

void Drag::OnDrag(PointerEvent& event) {
    // When swiping, Swipe begins the drag itself, because it must also record the pointer's x.
    if (!_isDragging && !_rotationWhenSwiping) Begin();
    std::optional<Vec3> point = _dragContainer ? event.ProjectOnto(*_dragContainer) : std::nullopt;
    // Without a container, or when the pointer does not project onto it, the widget stays put for
    // this event.
    if (!point) return;

    if (_rotationWhenSwiping) return Swipe(point->x);
    if (_fixedYPosition) point->y = Object().Position().y;
    Object().SetPosition(*point);
}

void Drag::OnEndDrag(PointerEvent&) {
    // After ForceEndDrag there is no drag left to end, so the widget does not snap back.
    if (!_isDragging) return;
    if (_rotationWhenSwiping) Object().SetLocalRotation(NoRotation);
    ForceEndDrag();
    Rectangle::Of(Object()).SetAnchoredPosition(_beginDragPos);
}

void Drag::Begin() {
    _isDragging = true;
    // So that the pointer finds the drop target underneath.
    Object().FindOrAdd<CanvasGroup>().SetBlocksRays(false);
    _beginDragPos = Rectangle::Of(Object()).AnchoredPosition();
    _startingRectPosition = Object().Position();
}

void Drag::Swipe(float pointerX) {
    if (!_isDragging) {
        Begin();
        _startingDragX = pointerX;
    }
    Vec3 position = Object().Position();
    const float offCenter = position.x - _dragContainer->Object().Position().x;
    // Uses the position from before this move. At 120 units right of the container the tilt is 120
    // / 60 = 2 degrees.
    Object().SetLocalEuler({0.0f, 0.0f, offCenter / SwipeCurveReductionDegree});
    // Moves by the pointer's travel, so the widget does not jump to the pointer: started at 400
    // and grabbed at 500, it is at 520 when the pointer reaches 620.
    position.x = _startingRectPosition.x + pointerX - _startingDragX;
    Object().SetPosition(position);
}

void FadeIn::Describe(TypeBuilder<FadeIn>& type) {
    type.Setting("_secondsBeforeFadeIn", &FadeIn::_secondsBeforeFadeIn)
        .Setting("_fadeDurationSeconds", &FadeIn::_fadeDurationSeconds)
        .Setting("_secondsBeforeFadeOut", &FadeIn::_secondsBeforeFadeOut);
}

Routine FadeIn::Appear() {
    // Hidden before the delay, or the picture would show until the fade begins.
    SetAlpha(0.0f);
    co_await Yielders::WaitSeconds(_secondsBeforeFadeIn);
    co_await Fade(0.0f, 1.0f);
    if (_secondsBeforeFadeOut <= 0.0f) co_return;
    co_await Yielders::WaitSeconds(_secondsBeforeFadeOut);
    co_await Fade(1.0f, 0.0f);
}

Routine FadeIn::Fade(float from, float to) {
    // A duration of zero skips the loop, and with it the division, and goes straight to the final
    // value.
    for (float elapsed = 0.0f; elapsed < _fadeDurationSeconds;) {
        SetAlpha(Lerp(from, to, elapsed / _fadeDurationSeconds));
        elapsed += Time::Delta();
        co_await NextFrame();
    }
    // The loop ends without having drawn the end value, so it is set here.
    SetAlpha(to);
}

void FadeIn::SetAlpha(float alpha) {
    if (auto* picture = Find<Picture>()) picture->SetAlpha(alpha);
}

void SequencedChildActivate::Describe(TypeBuilder<SequencedChildActivate>& type) {
    type.Setting("periodSeconds", &SequencedChildActivate::_periodSeconds)
        .Setting("reverseOrder", &SequencedChildActivate::_reverseOrder);
}

Routine SequencedChildActivate::Reveal() {
    std::vector<Ref<SceneObject>> children;
    for (SceneObject* child : Object().Children()) {
        child->SetActive(false);
        // Inserting at the front reverses the order: A, B, C becomes C, B, A.
        children.insert(_reverseOrder ? children.begin() : children.end(), child);
    }
    for (const Ref<SceneObject>& child : children) {
        // The wait comes before the first child too. At the default period three children appear
        // after about 0.25, 0.5 and 0.75 seconds.
        co_await Seconds(_periodSeconds);
        // A child may have been destroyed during the waits.
        if (child) child->SetActive(true);
    }
}

void CarouselItem::OnFrame() {
    constexpr float DegreesPerUnit = 0.5f;
    constexpr float MaxYaw = 88.0f;
    SceneObject* const lens = Object().Parent() ? Object().Parent()->Parent() : nullptr;
    // An item without a grandparent keeps its rotation.
    if (!lens) return;
    const float offCenter =
        Rectangle::Of(Object()).WorldCenter().x - Rectangle::Of(*lens).WorldCenter().x;
    // 100 units off centre give 50 degrees. From 176 units on the angle stays at 88, just short of
    // edge-on.
    Object().SetLocalEuler({0.0f, std::clamp(DegreesPerUnit * offCenter, -MaxYaw, MaxYaw), 0.0f});
}

} // namespace Zelkova
