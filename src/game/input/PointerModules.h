#pragma once

#include "engine/ui/events/EventSystem.h"

namespace Zelkova {

/// Works the interface with a point of the view and the "Submit" button. In the headset it never
/// drags; at the desk, where the mouse moves the view, it drags and takes the wheel.
class ViewPointerModule : public engine::PointerModule {
public:
    void Process() override;

protected:
    /// From (0, 0) at the bottom left of the view to (1, 1).
    virtual engine::Vec2 ViewportPoint() const { return engine::Vec2(0.5f); }
};

/// Points with the centre of the view while there is no controller.
class GazeInputModule : public ViewPointerModule {
public:
    bool WantsToBeActive() const override;
};

/// Points with the reticle. It takes over only when no other module is active, and then removes the
/// gaze module beside it for good.
class ReticleInputModule : public ViewPointerModule {
public:
    bool WantsToBeActive() const override { return false; }
    void Activate() override;

private:
    engine::Vec2 ViewportPoint() const override;
};

namespace RaycastManager {

/// Makes a panel answer to the controller's pointer as well as to the gaze.
void AttachRaycaster(engine::SceneObject& host);

} // namespace RaycastManager

/// Attaches that raycaster to its object.
class AutoRaycaster : public engine::Component {
private:
    void OnActivated() override { RaycastManager::AttachRaycaster(Object()); }
};

} // namespace Zelkova
