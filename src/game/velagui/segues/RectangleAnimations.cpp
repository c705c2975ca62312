/*
 * Moves, scales, turns or fades a target as a whole. For most animations here, CurveAnimation
 * records the starting pose and loads a curve, Apply turns progress into a curve value, and Move
 * sets the pose from that value and the recorded start. Working from the start and not from the
 * last frame keeps errors from piling up. The fade uses progress directly as alpha, while the
 * animator kind only sends a trigger and then waits.
 */
#include "game/velagui/segues/RectangleAnimations.h"

#include "engine/animation/Animator.h"
#include "engine/scene/Time.h"
#include "engine/ui/graphics/Graphic.h"
#include "engine/ui/layout/Layout.h"

namespace Zelkova {

using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float SmallestPop = 0.05f;
constexpr float SquashPerStretch = 0.25f;
constexpr float ShakePerWidth = 0.1f;
constexpr float SwingDegrees = 20.0f;

} // namespace

void FadeAnimation::Apply(float progress) {
    Target().Object().FindOrAdd<engine::CanvasGroup>().SetAlpha(progress);
}

// An override has to call this before it relies on Original() or the curve.
void CurveAnimation::Begin() {
    _curve = CurveHost::Load(_curveName);
    const engine::SceneObject& object = Target().Object();
    _original = {Target().AnchoredPosition(), object.LocalPosition(), object.LocalRotation(),
                 object.LocalScale()};
}

void PopAnimation::Move(float value) {
    // A curve value of 0 still leaves 5% of the starting scale. Finish has to bring the scale
    // back, since the pose that a segue records has no scale in it.
    Target().Object().SetLocalScale(Original().scale * std::max(value, SmallestPop));
}

void StretchAnimation::Move(float value) {
    Target().Object().SetLocalScale(Original().scale + Vec3(1.0f, -SquashPerStretch, 0.0f) * value);
}

void ShakeAnimation::Move(float value) {
    engine::SceneObject& object = Target().Object();
    // Back to the start first, as the offset below is added to the current world position and
    // would otherwise build up. At a value of 0.5 and a width of 200 it is 10 units.
    object.SetLocalPosition(Original().localPosition);
    if (value == 0.0f) return;
    const float offset = value * ShakePerWidth * Target().Size().x;
    object.SetPosition(object.Position() + engine::Axis::Right * offset);
}

void SwingAnimation::Move(float value) {
    engine::SceneObject& object = Target().Object();
    object.SetLocalPosition(Original().localPosition);
    object.SetLocalRotation(Original().rotation);
    if (value == 0.0f) return;
    const Vec3 toHinge = engine::Axis::Up * Target().LocalRect().max.y;
    const engine::Quat turn = engine::AngleAxis(value * SwingDegrees, engine::Axis::Forward);
    // Turning about the pivot alone would carry the top edge along. Shifting by the difference
    // between the unturned and the turned hinge vector keeps the hinge where it was.
    object.SetPose(object.Position() + toHinge - turn * toHinge, turn * object.Rotation());
}

void ToastAnimation::Move(float value) {
    const float lift = (1.0f - value) * ReferenceRectangle().Size().y;
    // A NaN would spoil the stored position, so such a frame leaves the target where it is.
    if (!std::isnan(lift))
        Target().SetAnchoredPosition(Original().anchoredPosition + Vec2(0.0f, lift));
}

void BounceAnimation::Begin() {
    CurveAnimation::Begin();
    const auto reference = ReferenceRectangle().WorldCorners();
    const auto target = Target().WorldCorners();
    const float distance = GetCurrentEdge(Settings().edge) == TransitionEdge::Top
                               ? reference[1].y - target[0].y
                               : reference[0].y - target[1].y;
    const float scale = ReferenceRectangle().Object().Scale().y;
    // World distance becomes local units: 6 world units at a scale of 0.02 are 300. A reference
    // scaled to zero gives no travel instead of a division by zero.
    _amplitude = scale != 0.0f ? distance / scale : 0.0f;
}

void BounceAnimation::Move(float value) {
    Target().SetAnchoredPosition(Original().anchoredPosition + Vec2(0.0f, value * _amplitude));
}

void SlideAnimation::Begin() {
    CurveAnimation::Begin();
    if (auto* const own = Object().Find<engine::Rectangle>()) {
        own->Resized.Add(this, &SlideAnimation::OnRectangleResized);
    }
}

void SlideAnimation::Apply(float progress) {
    const bool goesHalfWay = Settings().parallax && !IsIn();
    // With parallax the leaving side reads the curve only between 0.5 and 1, so it never gets to
    // the curve's start.
    CurveAnimation::Apply(goesHalfWay ? (1.0f + progress) * 0.5f : progress);
}

void SlideAnimation::Move(float value) {
    using enum TransitionEdge;
    const bool isMirrored = !IsIn() && Settings().outOppositeDirection;
    const TransitionEdge current = GetCurrentEdge(Settings().edge);
    const TransitionEdge edge = isMirrored ? Opposite(current) : current;
    const int axis = edge == Left || edge == Right ? 0 : 1;
    const float outward = edge == Right || edge == Top ? 1.0f : -1.0f;

    // Only the sliding axis is replaced; the other keeps its current value. For the left edge, a
    // width of 1000 and a value of 0.25, x is 750 below its start.
    Vec2 position = Target().AnchoredPosition();
    position[axis] = Original().anchoredPosition[axis] +
                     outward * (1.0f - value) * ReferenceRectangle().Size()[axis];
    Target().SetAnchoredPosition(position);
    _newAnchoredPos = position;
    _lastAnimatedPositionFrame = engine::Time::Frame();
}

void SlideAnimation::OnRectangleResized() {
    if (engine::Time::Frame() == _lastAnimatedPositionFrame) {
        Target().SetAnchoredPosition(_newAnchoredPos);
    }
}

void LayoutHeightAnimation::Begin() {
    CurveAnimation::Begin();
    const auto& element = Object().FindOrAdd<engine::LayoutElement>();
    // Read before the first Move, which overwrites the preferred height. Without one, the present
    // height of the rectangle counts as fully open.
    _maxHeight =
        element.Preferred(engine::VerticalAxis).value_or(engine::Rectangle::Of(Object()).Size().y);
}

void LayoutHeightAnimation::Move(float value) {
    Object().FindOrAdd<engine::LayoutElement>().SetPreferredHeight(value * _maxHeight);
    Object().SetLocalScale({value, value, 1.0f});
}

void LayoutHeightAnimation::Finish() {
    if (IsIn() && !IsDestroyed()) Move(1.0f);
}

void AnimatorAnimation::Begin() {
    if (IsIn()) DisableGraphics();
}

void AnimatorAnimation::DisableGraphics() {
    // Hidden until the animator has posed them, or they would flash up in their final place.
    for (engine::Graphic* graphic : Target().FindAllBelow<engine::Graphic>()) {
        // Graphics that were already off are not noted, so that RestoreGraphics does not switch
        // them on.
        if (!graphic->IsEnabled()) continue;
        graphic->SetEnabled(false);
        _hiddenGraphics.emplace_back(graphic);
    }
}

bool AnimatorAnimation::Step() {
    auto* const animator = Target().Find<engine::Animator>();
    if (_stage == Stage::AwaitingTarget) {
        // The segue activates its ends only after the animations have started, so the trigger
        // waits for that. Being told of completion ends the wait too.
        if (!Target().Object().IsActiveSelf()) return !_isAnimationComplete;
        if (animator) animator->SetTrigger(IsIn() ? "In" : "Out");
        _stage = Stage::Triggered;
        return true;
    }
    // True just once, on the step after the trigger. A duration of 0.5 gives speed 2, at which a
    // clip of one second fits the time.
    if (std::exchange(_stage, Stage::Playing) == Stage::Triggered) {
        RestoreGraphics();
        if (animator) animator->SetSpeed(1.0f / Duration());
    }
    return _awaitsCompletion ? !_isAnimationComplete : VelaAnimation::Step();
}

void AnimatorAnimation::RestoreGraphics() {
    // Emptying the list makes the later call from Finish harmless when the graphics are already
    // back.
    for (engine::Graphic* graphic : std::exchange(_hiddenGraphics, {})) {
        if (graphic) graphic->SetEnabled(true);
    }
}

} // namespace Zelkova
