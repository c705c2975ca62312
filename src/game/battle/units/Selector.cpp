#include "game/battle/units/Selector.h"

#include "engine/physics/Collider.h"
#include "game/battle/Common.h"
#include "game/battle/units/Unit.h"

namespace Zelkova {

using namespace engine;

namespace {

/// Beyond this distance the sphere keeps its apparent size.
constexpr float BaseSizeDistance = 40.0f;

} // namespace

void Selector::SetUnit(Unit& unit) {
    _unit = &unit;
    _forceIndex = unit.ForceIndex();
}

void Selector::OnActivated() {
    _sphereCollider = Find<SphereCollider>();
    if (_sphereCollider) _origRadius = _sphereCollider->Radius();
}

void Selector::OnLateFrame() {
    if (!_unit) return;
    const Vec3 center = _unit->AimCenter().Position();
    if (center != Object().LocalPosition()) Object().SetPosition(center);

    // The player's unit, which brings the camera, may be spawned after this one.
    if (!_mainCameraPoint) _mainCameraPoint = MainCameraObject();
    if (!_mainCameraPoint || !_sphereCollider) return;
    const float distance = Distance(_mainCameraPoint->Position(), center);
    _sphereCollider->SetRadius(_origRadius * std::max(1.0f, distance / BaseSizeDistance));
}

} // namespace Zelkova
