#pragma once

#include "game/velagui/ViewModel.h"

namespace Zelkova {

/// The first view model of each direct child that has one.
std::vector<ViewModel*> ChildViewModels(const engine::SceneObject& parent);

/// Keeps exactly one of the view models on its direct children visible.
class ViewModelVisibilityGroup : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<ViewModelVisibilityGroup>& type);
    /// Tells the group on the parent of `child`, if there is one.
    static void Report(ViewModel& child, bool isVisible);

    void HandleChildViewModelVisible(ViewModel& visibleChild, bool isVisible);
    void HandleChildAdded(engine::SceneObject* child);

private:
    void RequestCheck();
    engine::Routine EnsureOneVisible();

    engine::Ref<ViewModel> _previousVisibleChild;
    engine::RoutineHandle _check;
};

} // namespace Zelkova
