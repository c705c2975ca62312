#pragma once

#include "engine/navigation/Footprint.h"
#include "engine/scene/Component.h"

#include <optional>

namespace engine {

/// A box around its object that agents find their way around while it is enabled. Cutting it out of
/// the meshes is dear, so one that moves is followed in leaps.
class NavigationObstacle : public Component {
public:
    static void Describe(TypeBuilder<NavigationObstacle>& type);

private:
    friend class Navigation;

    void OnActivated() override;
    void OnDeactivated() override;

    /// Returns whether its hole has moved.
    bool FollowObject();

    Vec3 _size{1.0f};

    std::optional<Footprint> _hole;
    float _holeTime = 0.0f;
};

} // namespace engine
