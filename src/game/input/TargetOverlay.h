#pragma once

#include "engine/scene/Component.h"

namespace engine {
class Camera;
}

namespace Zelkova {

/// A magnified view of the target, which opens while the reticle rests on an enemy.
class TargetOverlay : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<TargetOverlay>& type);

private:
    void OnCreated() override;
    void OnLateFrame() override;

    void Activate(engine::SceneObject& target);
    void Deactivate();
    void BeginTransition(float targetScale);
    engine::Routine Transition(float targetScale);

    /// Its object carries the lens that shows its picture, and is scaled to open and close that.
    engine::Ref<engine::Camera> _overlayCamera;
    bool _isOpen = false;
    engine::Ref<engine::SceneObject> _target;
    engine::RoutineHandle _transitionRoutine;
};

} // namespace Zelkova
