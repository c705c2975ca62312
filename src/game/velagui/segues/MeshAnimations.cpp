/*
 * Bends a target's meshes by handing new numbers to the vertex effects that the base class put on
 * its graphics. Where there is a Begin, it fixes what holds for the whole run, such as the hinge
 * or the travel distance, and Step or Apply then changes the angle or slant. Changes go through
 * ChangeEffects, which also marks the graphics dirty. Only the skid moves the target itself too.
 */
#include "game/velagui/segues/MeshAnimations.h"

namespace Zelkova {
namespace {

constexpr float RightAngle = 90.0f;

} // namespace

bool FoldAnimation::Step() {
    if (_elapsed >= Duration()) return false;
    _elapsed += engine::Time::Delta();
    // A quarter of the way through, an inward fold is at -67.5 degrees and an outward one at 22.5.
    // A duration of zero has already returned above, before this division.
    const float angle = RightAngle * (_elapsed / Duration() - (IsIn() ? 1.0f : 0.0f));
    const float halfY = Target().LocalRect().Center().y;
    ChangeEffects([&](FoldVertexEffect& effect) {
        effect.halfY = halfY;
        effect.isFrom = !IsIn();
        effect.rot = angle;
    });
    return true;
}

void TurnAnimation::Begin() {
    // Fills the list of effects that ChangeEffects walks below, so it has to come first.
    MeshAnimation::Begin();
    _angle = IsIn() ? -RightAngle : 0.0f;
    _timeRemaining = Duration();

    const TransitionEdge edge = GetCurrentEdge(Settings().edge);
    const bool isUpright = edge == TransitionEdge::Left || edge == TransitionEdge::Right;
    const engine::Vec3 origin = GetLocalEdgeOrigin(Target(), edge);
    ChangeEffects([&](RotateVertexEffect& effect) {
        effect.rotateOrigin = origin;
        effect.axis = isUpright ? engine::Axis::Up : engine::Axis::Right;
    });
}

bool TurnAnimation::Step() {
    if (_timeRemaining <= 0.0f) return false;
    const float delta = engine::Time::Delta();
    _timeRemaining = std::max(_timeRemaining - delta, 0.0f);
    // The smoothing time is the time left, so the pull towards the end angle tightens as the run
    // closes.
    _angle =
        engine::SmoothDamp(_angle, IsIn() ? 0.0f : _outAngle, _velocity, _timeRemaining, delta);
    ChangeEffects([this](RotateVertexEffect& effect) { effect.rot = _angle; });
    return true;
}

void ScreechAnimation::Begin() {
    _arrival = CurveHost::Load("ArriveCurveNormalized");
    _slant = CurveHost::Load("ScreechCurveNormalized");
    MeshAnimation::Begin();
    ChangeEffects([this](ScreechVertexEffect& effect) {
        effect.rootBottom = Target().LocalRect().min.y;
        effect.rootHeight = Target().LocalRect().Size().y;
        effect.rootHeightFourth = 0.25f * effect.rootHeight;
        effect.isFrom = !IsIn();
    });

    const bool isMirrored = !IsIn() && Settings().outOppositeDirection;
    _isLeft = (GetCurrentEdge(Settings().edge) == TransitionEdge::Left) != isMirrored;
    _restX = Target().AnchoredPosition().x;
    // Measured in the reference's own space, so that it holds for a panel facing any way.
    const engine::Rect reference = ReferenceRectangle().LocalRect();
    const engine::Rect target = Target().BoundsIn(ReferenceRectangle().Object());
    // With a reference from -500 to 500 and a target from -100 to 100 this gives -600 or 600,
    // which leaves their edges just touching.
    _offset = _isLeft ? reference.min.x - target.max.x : reference.max.x - target.min.x;
}

void ScreechAnimation::Apply(float progress) {
    const float slant = _slant.Evaluate(progress);
    ChangeEffects(
        [&](ScreechVertexEffect& effect) { effect.inclination = _isLeft ? slant : -slant; });
    const float x = _restX + (1.0f - _arrival.Evaluate(progress)) * _offset;
    Target().SetAnchoredPosition({x, Target().AnchoredPosition().y});
}

} // namespace Zelkova
