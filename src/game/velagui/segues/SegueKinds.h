#pragma once

#include "game/velagui/segues/MeshAnimations.h"
#include "game/velagui/segues/RectangleAnimations.h"
#include "game/velagui/segues/Segue.h"

namespace Zelkova {

/// Runs one class of animation on both sides.
template <class Animation, class Base = Segue>
class SegueOf : public Base {
protected:
    VelaAnimation* AddOwnAnimation(AnimationDirection) override {
        return &this->Object().template Add<Animation>();
    }
};

/// A segue that works against an edge.
class EdgeSegue : public Segue, public EdgeSettings {
public:
    static void Describe(engine::TypeBuilder<EdgeSegue>& type);
};

/// Hands its settings to every animation of its own class, extras included.
template <class Animation, TransitionEdge DefaultEdge = TransitionEdge::Top>
class EdgeSegueOf : public SegueOf<Animation, EdgeSegue> {
public:
    EdgeSegueOf() {
        this->edge = DefaultEdge;
        this->outOppositeDirection = true;
    }

    void Begin() override {
        Segue::Begin();
        for (Animation* animation : this->template RunningAnimations<Animation>()) {
            animation->SetEdgeSettings(*this);
        }
    }
};

class AppearSegue : public SegueOf<AppearAnimation> {};
class EmptySegue : public SegueOf<EmptyAnimation> {};
class FadeSegue : public SegueOf<FadeAnimation> {};
class PopSegue : public SegueOf<PopAnimation> {};
class ShakeSegue : public SegueOf<ShakeAnimation> {};
class StretchSegue : public SegueOf<StretchAnimation> {};
class SwingSegue : public SegueOf<SwingAnimation> {};
class BounceSegue : public EdgeSegueOf<BounceAnimation> {};
class FlipSegue : public EdgeSegueOf<FlipAnimation> {};
class ScreechSegue : public EdgeSegueOf<ScreechAnimation, TransitionEdge::Left> {};
class SlideSegue : public EdgeSegueOf<SlideAnimation, TransitionEdge::Left> {};
class ToastSegue : public EdgeSegueOf<ToastAnimation, TransitionEdge::Bottom> {};

/// Animates only the view model that comes in.
class WipeSegue : public EdgeSegueOf<WipeAnimation> {
private:
    VelaAnimation* AddOwnAnimation(AnimationDirection direction) override {
        return direction == AnimationDirection::In ? &Object().Add<WipeAnimation>() : nullptr;
    }
};

/// Folds the leaving view model away in half its time, then unfolds the coming one.
class FoldSegue : public SegueOf<FoldAnimation> {
public:
    void Begin() override;
    engine::Routine Run() override;

private:
    void StartFolds(bool isIn);
    bool HasFoldedAway() const;
};

/// Lets the animators of its ends play, until content calls `OnSegueComplete`.
class AnimationSegue : public SegueOf<AnimatorAnimation> {
public:
    static void Describe(engine::TypeBuilder<AnimationSegue>& type);

    void Begin() override;
    void OnSegueComplete();

private:
    void OnDeactivated() override { OnSegueComplete(); }
};

} // namespace Zelkova
