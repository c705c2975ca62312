#pragma once

#include "engine/device/Headset.h"
#include "engine/scene/Component.h"

namespace engine {

/// Gives its object the pose of the player's head. Without a headset it leaves the object alone.
class TrackedHead : public Component {
private:
    // Twice, so that the head has the last word over any mouse look.
    void OnFrame() override { Follow(); }
    void OnLateFrame() override { Follow(); }

    void Follow() {
        const std::optional<TrackedPose> pose = Headset::Current().HeadPose();
        if (!pose) return;
        Object().SetLocalPosition(pose->position);
        Object().SetLocalRotation(pose->rotation);
    }
};

} // namespace engine
