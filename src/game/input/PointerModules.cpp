#include "game/input/PointerModules.h"

#include "engine/device/Headset.h"
#include "engine/device/Input.h"
#include "engine/render/components/Camera.h"
#include "engine/ui/events/Raycaster.h"
#include "game/input/Reticle.h"

namespace Zelkova {

using namespace engine;

void ViewPointerModule::Process() {
    ProcessSelection();
    PointAt(ViewportPoint() * Headset::Current().EyeImageSize());
    ProcessPress(Input::Button("Submit"));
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
    if (!reticle || !camera) return ViewPointerModule::ViewportPoint();
    return camera->WorldToViewport(reticle->Object().Position());
}

void RaycastManager::AttachRaycaster(SceneObject& host) {
    if (auto* const standard = host.Find<GraphicRaycaster>()) DestroyNow(*standard);
    host.FindOrAdd<VrPointerRaycaster>();
}

} // namespace Zelkova
