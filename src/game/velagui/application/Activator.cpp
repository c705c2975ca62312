/*
 * Each registered view model's wish to be active is compared with its object's own active flag,
 * and a difference is acted on. Registration, a state change and the late frame all lead to
 * UpdateActivation, which either sets the flag directly or goes through a transition. The late
 * frame also sweeps out entries that have become null.
 */
#include "game/velagui/application/Activator.h"

#include "engine/core/Log.h"
#include "game/velagui/ViewModel.h"
#include "game/velagui/segues/Segue.h"

namespace Zelkova {

void Activator::RegisterViewModel(ViewModel& viewModel) {
    const bool isKnown =
        std::ranges::count(_viewModels, &viewModel, &engine::Ref<ViewModel>::Get) > 0;
    // A second registration would subscribe to the state event twice, so it is ignored.
    if (isKnown || !viewModel.IsManaged()) return;
    _viewModels.emplace_back(&viewModel);
    viewModel.OnStateActivationChanged.Add(this, &Activator::HandleViewModelStateChange);
    UpdateActivation(viewModel);
}

void Activator::UnregisterViewModel(ViewModel& viewModel) {
    std::erase(_viewModels, &viewModel);
    viewModel.OnStateActivationChanged.RemoveAll(this);
}

void Activator::HandleViewModelStateChange(ViewModel* viewModel, const std::string&, bool) {
    if (viewModel) UpdateActivation(*viewModel);
}

void Activator::OnLateFrame() {
    // By index, because activating one view model may register others.
    for (std::size_t index = 0; index < _viewModels.size(); ++index) {
        ViewModel* const viewModel = _viewModels[index];
        try {
            if (viewModel) UpdateActivation(*viewModel);
        } catch (const std::exception& exception) {
            engine::Log::Warning("Exception activating view model: {}", exception.what());
            // Nulled rather than erased, so that the index still points at the right entry. The
            // sweep after the loop removes it, and later frames no longer try it.
            std::ranges::replace(_viewModels, viewModel, nullptr, &engine::Ref<ViewModel>::Get);
        }
    }
    std::erase(_viewModels, nullptr);
}

void Activator::UpdateActivation(ViewModel& viewModel) {
    const std::vector<std::string>& states = viewModel.ActivateStates();
    // With no states listed, ShouldBeActive decides alone.
    const bool isWanted =
        viewModel.ShouldBeActive() && (states.empty() || viewModel.IsAnyStateActive(states, true));
    if (isWanted == viewModel.Object().IsActiveSelf()) return;

    if (!viewModel.Find<Segue>()) return viewModel.Object().SetActive(isWanted);
    // A running transition is not interrupted. The next late frame compares again, so a wish that
    // changed meanwhile is still met.
    if (viewModel.IsTransitioning()) return;
    if (isWanted) {
        viewModel.Transition();
    } else {
        viewModel.TransitionOut();
    }
}

} // namespace Zelkova
