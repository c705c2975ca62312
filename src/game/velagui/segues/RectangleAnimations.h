#pragma once

// The animations that move, scale, turn or fade their target as a whole.

#include "game/velagui/segues/VelaAnimation.h"

namespace engine {
class Graphic;
}

namespace Zelkova {

/// Only takes its time.
class EmptyAnimation : public VelaAnimation {};

/// Fades the target's canvas group, and leaves it transparent after an outward run.
class FadeAnimation : public VelaAnimation {
private:
    void Apply(float progress) override;
    void Finish() override { Apply(IsIn() ? 1.0f : 0.0f); }
};

/// A fade that takes no time.
class AppearAnimation : public FadeAnimation {
private:
    bool Step() override { return false; }
};

/// An animation that bends the target's pose from what it was at the start, along a curve.
class CurveAnimation : public VelaAnimation {
protected:
    explicit CurveAnimation(std::string_view curveName, TransitionEdge edge = TransitionEdge::Top)
        : VelaAnimation(edge), _curveName(curveName) {}

    struct StartPose {
        engine::Vec2 anchoredPosition{};
        engine::Vec3 localPosition{};
        engine::Quat rotation = engine::NoRotation;
        engine::Vec3 scale{};
    };

    void Begin() override;
    void Apply(float progress) override { Move(_curve.Evaluate(progress)); }
    /// `value` is the curve's.
    virtual void Move(float value) = 0;

    const StartPose& Original() const { return _original; }

private:
    std::string_view _curveName;
    engine::Curve _curve;
    StartPose _original;
};

/// Grows from almost nothing.
class PopAnimation : public CurveAnimation {
public:
    PopAnimation() : CurveAnimation("PulseCurveNormalized") {}

private:
    void Move(float value) override;
    void Finish() override { Move(1.0f); }
};

/// Wobbles wide and flat, in absolute scale.
class StretchAnimation : public CurveAnimation {
public:
    StretchAnimation() : CurveAnimation("SpringCurveNormalized") {}

private:
    void Move(float value) override;
    void Finish() override { Move(0.0f); }
};

/// Shakes along the world's x by as many world units as a tenth of its width has units.
class ShakeAnimation : public CurveAnimation {
public:
    ShakeAnimation() : CurveAnimation("ShakeCurveNormalized") {}

private:
    void Move(float value) override;
    void Finish() override { Move(0.0f); }
};

/// Swings about the world's z like a sign that hangs from its top.
class SwingAnimation : public CurveAnimation {
public:
    SwingAnimation() : CurveAnimation("SpringCurveNormalized") {}

private:
    void Move(float value) override;
    void Finish() override { Move(0.0f); }
};

/// Drops in from one reference height above, whatever the edge.
class ToastAnimation : public CurveAnimation {
public:
    ToastAnimation() : CurveAnimation("PulseCurveNormalized") {}

private:
    void Move(float value) override;
};

/// Bounces in from just above the reference rectangle, or for any other edge from just below it.
class BounceAnimation : public CurveAnimation {
public:
    BounceAnimation() : CurveAnimation("BounceCurveNormalized") {}

private:
    void Begin() override;
    void Move(float value) override;

    float _amplitude = 0.0f;
};

/// Slides in by the width or height of the reference rectangle.
class SlideAnimation : public CurveAnimation {
public:
    SlideAnimation() : CurveAnimation("SlideCurveNormalized", TransitionEdge::Left) {}

private:
    void Begin() override;
    void Apply(float progress) override;
    void Move(float value) override;
    /// Puts the target back where this frame's motion left it, should a layout pass have moved it.
    void OnRectangleResized();

    engine::Vec2 _newAnchoredPos{};
    std::int64_t _lastAnimatedPositionFrame = -1;
};

/// Opens a row in a layout. It works on the segue's own object and its `LayoutElement`.
class LayoutHeightAnimation : public CurveAnimation {
public:
    LayoutHeightAnimation() : CurveAnimation("SlideCurveNormalized") {}

private:
    void Begin() override;
    void Move(float value) override;
    void Finish() override;

    float _maxHeight = 0.0f;
};

/// Leaves the motion to the triggers "In" and "Out" of the target's animator, and lasts until it is
/// told that they are over. As an extra of another kind of segue it lasts the segue's time.
class AnimatorAnimation : public VelaAnimation {
public:
    void AwaitCompletion() { _awaitsCompletion = true; }
    bool IsAnimationComplete() const { return _isAnimationComplete; }
    void SetAnimationComplete(bool isComplete) { _isAnimationComplete = isComplete; }

private:
    enum class Stage { AwaitingTarget, Triggered, Playing };

    void Begin() override;
    bool Step() override;
    void Finish() override { RestoreGraphics(); }
    void DisableGraphics();
    void RestoreGraphics();

    Stage _stage = Stage::AwaitingTarget;
    bool _awaitsCompletion = false;
    bool _isAnimationComplete = false;
    std::vector<engine::Ref<engine::Graphic>> _hiddenGraphics;
};

} // namespace Zelkova
