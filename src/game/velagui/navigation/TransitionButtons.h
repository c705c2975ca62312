#pragma once

// Small components that start a transition without any command of a view model.

#include "engine/ui/events/UiEvents.h"
#include "game/velagui/ViewModel.h"

namespace Zelkova {

/// Goes from a view model, by default the one around it, to another; by its own segue if it has
/// one.
class TransitionButton : public engine::Component, public engine::PointerClickHandler {
public:
    static void Describe(engine::TypeBuilder<TransitionButton>& type);

    void OnPointerClick(engine::PointerEvent& event) override;

private:
    engine::Ref<ViewModel> _source;
    engine::Ref<ViewModel> _destination;
};

/// Steps forward or back through the view models of a container's children.
class TransitionNextButton : public engine::Component, public engine::PointerClickHandler {
public:
    static void Describe(engine::TypeBuilder<TransitionNextButton>& type);

    void OnPointerClick(engine::PointerEvent& event) override;

private:
    void OnFirstFrame() override;

    engine::Ref<engine::SceneObject> _container;
    bool _isNext = false;
};

/// Takes out the view model around it.
class TransitionOutButton : public engine::Component, public engine::PointerClickHandler {
public:
    void OnPointerClick(engine::PointerEvent& event) override;
};

/// Takes its object's view model out some time after each activation.
class TransitionOutLater : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<TransitionOutLater>& type);

private:
    void OnActivated() override { StartRoutine(LeaveLater()); }
    engine::Routine LeaveLater();

    float _delaySeconds = 5.0f;
    /// A method to call upward by name.
    std::string _raiseMessageOnOut;
};

/// Passes an animation's closing event on to code.
class AnimationBroadcaster : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<AnimationBroadcaster>& type);

    void HandleAnimationComplete();

    std::function<void()> OnComplete;
};

} // namespace Zelkova
