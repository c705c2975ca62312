#pragma once

#include "engine/scene/Component.h"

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

    void UpdateHole();
    void CloseHole();

    Vec3 _size{1.0f};

    /// 0 for none.
    int _holeId = 0;
    Vec3 _holePosition{};
    Quat _holeRotation = NoRotation;
    float _holeTime = 0.0f;
};

} // namespace engine
