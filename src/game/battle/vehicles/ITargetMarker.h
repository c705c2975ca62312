#pragma once

#include "engine/scene/SceneObject.h"

namespace Zelkova {

/// What the player's commander and loader need of the marker that shows the gunner's target.
class ITargetMarker {
public:
    /// The scene's marker, also while it is hidden; none if there is none.
    static ITargetMarker* InScene() {
        return engine::FindInScenes<ITargetMarker>(engine::Inactive::Include);
    }

    /// Makes it follow that point, and brings it in unless it is showing.
    virtual void ShowTarget(engine::SceneObject& target) = 0;
    virtual void HideTarget() = 0;
    /// How far the gun is loaded, 0..1.
    virtual void SetEngageTargetProgress(float progress) = 0;

protected:
    virtual ~ITargetMarker() = default;
};

} // namespace Zelkova
