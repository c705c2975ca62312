/*
 * Turns a point of the view into pointer events for the interface. `Process` asks the derived
 * module for the point, scales it to pixels, then handles selection, pointing and pressing in that
 * order, and dragging and scrolling only at the desk.
 */
#include "game/input/PointerModules.h"

#include "engine/device/Headset.h"
#include "engine/device/Input.h"
#include "engine/render/components/Camera.h"
#include "engine/ui/events/Raycaster.h"
#include "game/input/Reticle.h"

namespace Zelkova {

using namespace engine;

void ViewPointerModule::Process() {
    const Vec2 position = ViewportPoint() * Headset::Current().EyeImageSize();
    ProcessSelection();
    PointAt(position);
    ProcessPress(Input::Button("Submit"));
    // At the desk the mouse turns the view, and so slides the pointer over what the held button
    // grips: that drags a list, and the wheel scrolls it.
    if (Headset::Current().HeadPose() || !Input::IsMousePresent()) return;
    const UiHit& pressed = Pointer().pressHit;
    const Camera* const camera = Camera::Main();
    // The slide is measured from where the gripped point now appears: pointer at (960, 540) and
    // point at (900, 540) give (60, 0). With nothing pressed it is zero.
    const Vec2 slide =
        pressed.object && camera ? position - Vec2(camera->WorldToScreen(pressed.point)) : Vec2();
    ProcessDrag(slide);
    ProcessScroll(Input::WheelDelta());
}

bool GazeInputModule::WantsToBeActive() const {
    return !Input::Controller().isConnected;
}

void ReticleInputModule::Activate() {
    ViewPointerModule::Activate();
    if (auto* const gaze = Find<GazeInputModule>()) Destroy(*gaze);
}

Vec2 ReticleInputModule::ViewportPoint() const {
    const Reticle* const reticle = Reticle::ActiveInstance();
    const Camera* const camera = Camera::Main();
    // Without a reticle or camera the centre of the view serves.
    if (!reticle || !camera) return ViewPointerModule::ViewportPoint();
    return camera->WorldToViewport(reticle->Object().Position());
}

void RaycastManager::AttachRaycaster(SceneObject& host) {
    if (auto* const standard = host.Find<GraphicRaycaster>()) DestroyNow(*standard);
    // Repeated calls, as on each activation of `AutoRaycaster`, add no second raycaster.
    host.FindOrAdd<VrPointerRaycaster>();
}

} // namespace Zelkova
