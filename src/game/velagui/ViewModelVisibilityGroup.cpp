/*
 * Steers the visibility of sibling view models: when one is shown the others are hidden, and when
 * no active one is left visible, one is brought back. Changes come in through Report or
 * HandleChildAdded and take effect at once, while EnsureOneVisible looks at the outcome a frame
 * later.
 */
#include "game/velagui/ViewModelVisibilityGroup.h"

#include "engine/scene/reflection/TypeBuilder.h"

namespace Zelkova {

std::vector<ViewModel*> ChildViewModels(const engine::SceneObject& parent) {
    std::vector<ViewModel*> viewModels;
    for (const engine::SceneObject* child : parent.Children()) {
        if (ViewModel* const viewModel = child->Find<ViewModel>()) viewModels.push_back(viewModel);
    }
    return viewModels;
}

void ViewModelVisibilityGroup::Describe(engine::TypeBuilder<ViewModelVisibilityGroup>& type) {
    type.Method("HandleChildAdded", &ViewModelVisibilityGroup::HandleChildAdded);
}

void ViewModelVisibilityGroup::Report(ViewModel& child, bool isVisible) {
    const engine::SceneObject* const parent = child.Object().Parent();
    auto* const group = parent ? parent->Find<ViewModelVisibilityGroup>() : nullptr;
    if (group) group->HandleChildViewModelVisible(child, isVisible);
}

void ViewModelVisibilityGroup::HandleChildViewModelVisible(ViewModel& visibleChild,
                                                           bool isVisible) {
    if (isVisible) {
        // Each child that this hides reports back here with isVisible false, which only requests a
        // check.
        for (ViewModel* child : ChildViewModels(Object())) {
            if (child != &visibleChild) child->SetVisible(false);
        }
        // Hiding leaves this as it is, so the child shown last can be brought back.
        _previousVisibleChild = &visibleChild;
    }
    RequestCheck();
}

void ViewModelVisibilityGroup::HandleChildAdded(engine::SceneObject* child) {
    ViewModel* const viewModel = child ? child->Find<ViewModel>() : nullptr;
    if (viewModel && viewModel->IsVisible()) HandleChildViewModelVisible(*viewModel, true);
    RequestCheck();
}

void ViewModelVisibilityGroup::RequestCheck() {
    if (!_check.IsRunning()) _check = StartRoutine(EnsureOneVisible());
}

engine::Routine ViewModelVisibilityGroup::EnsureOneVisible() {
    // Waiting a frame lets a swap finish: if A is hidden and then B shown in the same frame, the
    // check finds B visible and leaves A hidden.
    co_await engine::NextFrame();
    std::vector<ViewModel*> active = ChildViewModels(Object());
    std::erase_if(active, [](ViewModel* child) { return !child->Object().IsActiveInHierarchy(); });
    if (active.empty() || std::ranges::any_of(active, &ViewModel::IsVisible)) co_return;

    // `active` holds no nulls, so a destroyed previous child counts 0 and the first active one is
    // shown instead.
    const bool hasPrevious = std::ranges::count(active, _previousVisibleChild.Get()) > 0;
    (hasPrevious ? _previousVisibleChild.Get() : active.front())->SetVisible(true);
}

} // namespace Zelkova
