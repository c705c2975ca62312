#pragma once

#include "engine/scene/SceneObject.h"

namespace Zelkova {

/// Remembers the main camera's object, and takes the new one at each `MainCameraChangedMessage`.
class MainCameraFollower : public engine::Tracked {
public:
    /// To be called once the scene's router exists.
    void Subscribe();
    /// None while there is no main camera.
    engine::SceneObject* Pose();

private:
    void TakeMainCamera();

    engine::Ref<engine::SceneObject> _camera;
};

} // namespace Zelkova
