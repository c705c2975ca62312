#pragma once

#include "engine/device/Headset.h"
#include "engine/scene/Component.h"

namespace engine {

/// Gives its object the pose of the player's head. Without a headset it leaves the object alone.
class TrackedHead : public Component {
private:
    void OnFrame() override {
        const std::optional<TrackedPose> pose = Headset::Current().HeadPose();
        if (!pose) return;
        Object().SetLocalPosition(pose->position);
        Object().SetLocalRotation(pose->rotation);
    }
};

} // namespace engine
