/*
 * Caches the object that carries the main camera: a message replaces it, and `Pose` looks it up
 * again whenever the cache is empty, so callers must expect null.
 */
#include "game/shell/display/MainCameraFollower.h"

#include "engine/render/components/Camera.h"
#include "game/shell/Messages.h"

namespace Zelkova {

using namespace engine;

void MainCameraFollower::Subscribe() {
    Messages::Subscribe<MainCameraChangedMessage>(this, &MainCameraFollower::TakeMainCamera);
}

SceneObject* MainCameraFollower::Pose() {
    if (!_camera) TakeMainCamera();
    return _camera;
}

void MainCameraFollower::TakeMainCamera() {
    const Camera* const camera = Camera::Main();
    _camera = camera ? &camera->Object() : nullptr;
}

} // namespace Zelkova
