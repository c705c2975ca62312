/*
 * Starts segues by registering the animation class that each end should run, and drives the kinds
 * that need more than that. Registration comes before the base `Begin`; work on the running
 * animations comes after it. The fold segue runs in two halves, one after the other, while the
 * animator segue marks its animations incomplete until it is told otherwise.
 */
#include "game/velagui/segues/SegueKinds.h"

#include "engine/scene/reflection/TypeBuilder.h"

namespace Zelkova {

template <class Animation, class Base, bool AnimatesFrom>
void SegueOf<Animation, Base, AnimatesFrom>::Begin() {
    if constexpr (AnimatesFrom) this->RegisterFromAnimationType(engine::TypeOf<Animation>());
    this->RegisterToAnimationType(engine::TypeOf<Animation>());
    Base::Begin();
}

// `Begin` is defined here and not in the header, so a new kind links only if its base is
// instantiated with the same arguments, including the `false` for wiping.
template class SegueOf<AppearAnimation>;
template class SegueOf<EmptyAnimation>;
template class SegueOf<FadeAnimation>;
template class SegueOf<PopAnimation>;
template class SegueOf<ShakeAnimation>;
template class SegueOf<StretchAnimation>;
template class SegueOf<SwingAnimation>;
template class SegueOf<FoldAnimation>;
template class SegueOf<AnimatorAnimation>;
template class SegueOf<BounceAnimation, EdgeSegue>;
template class SegueOf<FlipAnimation, EdgeSegue>;
template class SegueOf<ScreechAnimation, EdgeSegue>;
template class SegueOf<SlideAnimation, EdgeSegue>;
template class SegueOf<ToastAnimation, EdgeSegue>;
template class SegueOf<WipeAnimation, EdgeSegue, false>;

void EdgeSegue::Describe(engine::TypeBuilder<EdgeSegue>& type) {
    type.Extends<Segue>()
        .Setting("edge", &EdgeSettings::edge)
        .Setting("segueRelativeTo", &EdgeSettings::segueRelativeTo)
        .Setting("outOppositeDirection", &EdgeSettings::outOppositeDirection)
        .Setting("parallax", &EdgeSettings::parallax);
}

void FoldSegue::Begin() {
    SegueOf::Begin();
    PlaceOver(From(), To());
}

engine::Routine FoldSegue::Run() {
    const engine::Ref self(this);
    for (VelaAnimation* animation : RunningAnimations()) {
        // Other animations get the whole segue time and each fold gets half: with 0.6, folding
        // away takes 0.3 and unfolding the next 0.3.
        if (!dynamic_cast<FoldAnimation*>(animation)) animation->Start(SegueTime(), false);
    }
    StartFolds(false);
    if (!HasFoldedAway()) co_await engine::NextFrame();
    if (!self) co_return;

    ActivateEnds();
    // `self` is tested first, because the segue may be destroyed during the wait and
    // `HasFoldedAway` uses it.
    co_await engine::Until([&] { return !self || HasFoldedAway(); });
    if (!self) co_return;

    PlaceOver(To(), From());
    StartFolds(true);
    co_await AllFinished();
    if (self) End();
}

void FoldSegue::StartFolds(bool isIn) {
    for (FoldAnimation* fold : RunningAnimations<FoldAnimation>()) {
        if (fold->IsIn() == isIn) fold->Start(SegueTime() * 0.5f, false);
    }
}

bool FoldSegue::HasFoldedAway() const {
    // Incoming folds count as done. With no outgoing fold the result is true, so `Run` goes
    // straight on to the second half.
    return std::ranges::all_of(RunningAnimations<FoldAnimation>(), [](const FoldAnimation* fold) {
        return fold->IsIn() || fold->IsFinished();
    });
}

void AnimationSegue::Describe(engine::TypeBuilder<AnimationSegue>& type) {
    type.Extends<Segue>().Method("OnSegueComplete", &AnimationSegue::OnSegueComplete);
}

void AnimationSegue::Begin() {
    SegueOf::Begin();
    for (AnimatorAnimation* animation : RunningAnimations<AnimatorAnimation>()) {
        animation->AwaitCompletion();
        animation->SetAnimationComplete(false);
    }
}

// Deactivation calls this too, which marks the animations complete even if content never did.
void AnimationSegue::OnSegueComplete() {
    for (AnimatorAnimation* animation : RunningAnimations<AnimatorAnimation>()) {
        animation->SetAnimationComplete(true);
    }
}

} // namespace Zelkova
