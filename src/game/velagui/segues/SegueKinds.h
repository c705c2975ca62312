#pragma once

#include "game/velagui/segues/MeshAnimations.h"
#include "game/velagui/segues/RectangleAnimations.h"
#include "game/velagui/segues/Segue.h"

namespace Zelkova {

/// Runs one class of animation on the coming side, and unless told otherwise on the leaving one.
template <class Animation, class Base = Segue, bool AnimatesFrom = true>
class SegueOf : public Base {
public:
    /// Made for the kinds below only.
    void Begin() override;
};

/// A segue that works against an edge.
class EdgeSegue : public Segue, public EdgeSettings {
public:
    static void Describe(engine::TypeBuilder<EdgeSegue>& type);
};

/// Hands its settings to every animation of its own class, extras included.
template <class Animation, TransitionEdge DefaultEdge = TransitionEdge::Top,
          bool DefaultOutOpposite = false, bool AnimatesFrom = true>
class EdgeSegueOf : public SegueOf<Animation, EdgeSegue, AnimatesFrom> {
public:
    EdgeSegueOf() {
        this->edge = DefaultEdge;
        this->outOppositeDirection = DefaultOutOpposite;
    }

    void Begin() override {
        SegueOf<Animation, EdgeSegue, AnimatesFrom>::Begin();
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
class ScreechSegue : public EdgeSegueOf<ScreechAnimation, TransitionEdge::Left, true> {};
class SlideSegue : public EdgeSegueOf<SlideAnimation, TransitionEdge::Left, true> {};
class ToastSegue : public EdgeSegueOf<ToastAnimation, TransitionEdge::Bottom> {};
/// Animates only the view model that comes in.
class WipeSegue : public EdgeSegueOf<WipeAnimation, TransitionEdge::Top, false, false> {};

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
