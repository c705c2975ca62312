/*
 * Plays one animation on a rectangle, frame by frame, as a routine on the application object.
 * `SetUp` must give the target before `Start`; the routine then calls `Begin`, steps until the
 * duration is used up, and ends. A normal ending, a failed start and destruction all meet in
 * `End`, which decides whether the subclass has to clean up.
 */
#include "game/velagui/segues/VelaAnimation.h"

#include "engine/scene/content/Template.h"
#include "engine/scene/reflection/TypeBuilder.h"
#include "engine/ui/Canvas.h"
#include "game/velagui/VelaApplication.h"

#include <fmt/core.h>

namespace Zelkova {

TransitionEdge Opposite(TransitionEdge edge) {
    using enum TransitionEdge;
    // Indexed by the enum's order of Top, Bottom, Left, Right: Left is 2 and yields Right.
    constexpr std::array Opposites = {Bottom, Top, Right, Left};
    return Opposites[static_cast<std::size_t>(edge)];
}

void CurveHost::Describe(engine::TypeBuilder<CurveHost>& type) {
    type.Setting("curve", &CurveHost::_curve);
}

engine::Curve CurveHost::Load(std::string_view name) {
    const auto host =
        engine::Assets::Load<engine::Template>(fmt::format("ui/curves/{}.json", name));
    return engine::Ref(host->Root().Find<CurveHost>())->_curve;
}

void VelaAnimation::SetUp(engine::Rectangle& target, AnimationDirection direction) {
    _target = &target;
    _direction = direction;
}

void VelaAnimation::Start(float duration, bool reverseEdge) {
    _duration = duration;
    _reverseEdge = reverseEdge;
    // The routine may finish before its handle is assigned here. The `End` below then clears that
    // handle again, without repeating `Finish`.
    _runAnimationRoutine = VelaApplication::Instance().StartApplicationRoutine(Run());
    // A run that failed, say for want of its curve, must not hold up the segue.
    if (!_runAnimationRoutine.IsRunning()) End();
}

bool VelaAnimation::Step() {
    // Checked before the division, so a duration of zero ends at once. After 0.1 of 0.4 the share
    // is 0.25, applied as 0.25 inward or 0.75 outward.
    if (_elapsed >= _duration) return false;
    const float share = _elapsed / _duration;
    Apply(IsIn() ? share : 1.0f - share);
    _elapsed += engine::Time::Delta();
    return true;
}

TransitionEdge VelaAnimation::GetCurrentEdge(TransitionEdge orig) const {
    return _reverseEdge ? Opposite(orig) : orig;
}

engine::Vec3 VelaAnimation::GetLocalEdgeOrigin(const engine::Rectangle& rect, TransitionEdge edge) {
    const engine::Rect local = rect.LocalRect();
    engine::Vec3 origin(local.Center(), 0.0f);
    switch (edge) {
    case TransitionEdge::Top: origin.y = local.max.y; break;
    case TransitionEdge::Bottom: origin.y = local.min.y; break;
    case TransitionEdge::Left: origin.x = local.min.x; break;
    case TransitionEdge::Right: origin.x = local.max.x; break;
    }
    return origin;
}

engine::Rectangle& VelaAnimation::ReferenceRectangle() const {
    if (_edgeSettings.segueRelativeTo) return *_edgeSettings.segueRelativeTo;
    const auto* const canvas = _target->FindAbove<engine::Canvas>(engine::Inactive::Include);
    return canvas ? canvas->GetRectangle() : *_target;
}

engine::Routine VelaAnimation::Run() {
    const engine::Ref self(this);
    if (_target) Begin();
    _isRunning = true;
    while (_target && Step()) {
        co_await engine::NextFrame();
        if (!self) co_return;
    }
    End();
}

void VelaAnimation::OnDestroyed() {
    _isDestroyed = true;
    _runAnimationRoutine.Stop();
    End();
}

void VelaAnimation::End() {
    // The flag is set only after `Begin` has returned and is cleared here, so a run gets `Finish`
    // at most once, and not if its `Begin` threw.
    if (std::exchange(_isRunning, false) && _target) Finish();
    _isFinished = true;
    _runAnimationRoutine = {};
}

} // namespace Zelkova
