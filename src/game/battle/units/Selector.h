#pragma once

#include "engine/scene/Component.h"

namespace engine {
class SphereCollider;
}

namespace Zelkova {

class Unit;

/// The sphere by which the player's pointer picks a unit. It follows the unit and grows with its
/// distance from the camera, so that a far unit is as easy to pick as a near one.
class Selector : public engine::Component {
public:
    Unit* GetUnit() const { return _unit; }
    void SetUnit(Unit& unit);
    int ForceIndex() const { return _forceIndex; }

private:
    void OnActivated() override;
    void OnLateFrame() override;

    engine::Ref<Unit> _unit;
    int _forceIndex = 0;
    engine::Ref<engine::SphereCollider> _sphereCollider;
    engine::Ref<engine::SceneObject> _mainCameraPoint;
    float _origRadius = 0.0f;
};

} // namespace Zelkova
