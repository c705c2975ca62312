/*
 * Small components that start a view model's transitions from a click, a delay or an animation's
 * end. The click handlers look up the view model that they act on, and do nothing more if there is
 * none. TransitionNextButton depends on its first frame, which links the container's view models
 * into the chain that its clicks follow.
 */
#include "game/velagui/navigation/TransitionButtons.h"

#include "engine/core/Log.h"
#include "engine/scene/reflection/TypeBuilder.h"
#include "game/velagui/segues/Segue.h"

namespace Zelkova {

using namespace engine;

void TransitionButton::Describe(TypeBuilder<TransitionButton>& type) {
    type.Setting("source", &TransitionButton::_source)
        .Setting("destination", &TransitionButton::_destination);
}

void TransitionButton::OnPointerClick(PointerEvent&) {
    // The nearest view model above stands in for an unset source and is kept for later clicks.
    if (!_source) _source = FindAbove<ViewModel>();
    if (!_source) return Log::Warning("No ViewModel to transition from - ignoring click!");
    _source->TransitionTo(Find<Segue>(), _destination, false);
}

void TransitionNextButton::Describe(TypeBuilder<TransitionNextButton>& type) {
    type.Setting("container", &TransitionNextButton::_container)
        .Setting("isNext", &TransitionNextButton::_isNext);
}

void TransitionNextButton::OnPointerClick(PointerEvent&) {
    for (int index = 0; _container && index < _container->ChildCount(); ++index) {
        const SceneObject& child = _container->Child(index);
        // The first active child with a view model counts as the one shown.
        auto* const shown = child.IsActiveSelf() ? child.Find<ViewModel>() : nullptr;
        if (shown) return _isNext ? shown->TransitionToNext() : shown->TransitionToPrevious();
    }
}

void TransitionNextButton::OnFirstFrame() {
    ViewModel* previous = nullptr;
    for (int index = 0; _container && index < _container->ChildCount(); ++index) {
        auto* const viewModel = _container->Child(index).Find<ViewModel>();
        if (!viewModel) continue;
        // The button for the other direction has been here already.
        if (viewModel->NextViewModel()) return;
        // The exchange hands over the view model before this one and remembers this one for the
        // next round. For children A, B and C, B gets A as previous and C as next.
        viewModel->SetPreviousViewModel(std::exchange(previous, viewModel));
        if (index + 1 < _container->ChildCount()) {
            viewModel->SetNextViewModel(_container->Child(index + 1).Find<ViewModel>());
        }
    }
}

void TransitionOutButton::OnPointerClick(PointerEvent&) {
    if (auto* viewModel = FindAbove<ViewModel>()) viewModel->TransitionOut();
}

void TransitionOutLater::Describe(TypeBuilder<TransitionOutLater>& type) {
    type.Setting("delaySeconds", &TransitionOutLater::_delaySeconds)
        .Setting("raiseMessageOnOut", &TransitionOutLater::_raiseMessageOnOut);
}

Routine TransitionOutLater::LeaveLater() {
    co_await Seconds(_delaySeconds);
    // Looked up after the delay, so a view model that has gone by then just ends the routine.
    auto* const viewModel = Find<ViewModel>();
    if (!viewModel) co_return;
    viewModel->TransitionOut();
    // The message is sent straight after the call to TransitionOut, which is not awaited.
    if (!_raiseMessageOnOut.empty()) SendByNameUpward(Object(), _raiseMessageOnOut);
}

void AnimationBroadcaster::Describe(TypeBuilder<AnimationBroadcaster>& type) {
    type.Method("HandleAnimationComplete", &AnimationBroadcaster::HandleAnimationComplete);
}

void AnimationBroadcaster::HandleAnimationComplete() {
    // The callback is optional, so an animation may end with nobody listening.
    if (OnComplete) OnComplete();
}

} // namespace Zelkova
