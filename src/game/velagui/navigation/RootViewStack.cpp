/*
 * Keeps a stack of shown views and runs the segues that go with pushing and popping. Push acts at
 * once or not at all, while Pop starts a routine that may wait between views. At least one entry
 * stays once the first view is pushed.
 */
#include "game/velagui/navigation/RootViewStack.h"

#include "engine/device/Input.h"
#include "engine/scene/reflection/TypeBuilder.h"

namespace Zelkova {

using namespace engine;

void RootViewStack::Describe(TypeBuilder<RootViewStack>& type) {
    type.Setting("escapeKeyNavigatesBack", &RootViewStack::_escapeKeyNavigatesBack);
}

void RootViewStack::Push(ViewModel& destination, bool isIsolated, bool allowBack) {
    if (destination.IsTransitioning()) return;
    if (!_viewModels.empty()) {
        ViewModel* const top = _viewModels.back().View;
        if (isIsolated || !top) {
            destination.Transition();
        } else if (top->IsTransitioningInHierarchy()) {
            return;
        } else {
            top->TransitionTo(&destination);
        }
    }
    // A refused push has returned by now, so it leaves no entry.
    _viewModels.push_back({&destination, isIsolated, allowBack});
}

void RootViewStack::Pop(ViewModel* popTo) {
    if (_viewModels.size() < 2) return;
    StartRoutine(PopThrough(popTo));
}

void RootViewStack::OnFrame() {
    if (!_escapeKeyNavigatesBack || !Input::State(Key::Escape).wentDown) return;
    if (!_viewModels.empty() && _viewModels.back().AllowBack) Pop();
}

Routine RootViewStack::PopThrough(Ref<ViewModel> last) {
    for (bool isDone = false; !isDone;) {
        co_await While(
            [&] { return _viewModels.back().View && _viewModels.back().View->IsTransitioning(); });
        // Checked again after the wait, as another pop may have shortened the stack.
        if (_viewModels.size() < 2) co_return;
        const ViewEntry popped = _viewModels.back();
        _viewModels.pop_back();
        // With A, B, C on the stack, popping to B turns C into B, waits, then turns B into A.
        isDone = !last || popped.View == last;

        if (!popped.View) continue;
        if (popped.IsIsolated) {
            popped.View->TransitionOut();
        } else {
            popped.View->TransitionTo(_viewModels.back().View, true);
        }
    }
}

} // namespace Zelkova
