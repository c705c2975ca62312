/*
 * Casts rays through the physics world and keeps the latest outcome in one shared result, which
 * the sight checks overwrite just as plain casts do.
 */
#include "game/battle/units/Raycaster.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Services.h"
#include "game/battle/units/ITarget.h"
#include "game/shell/LayerManager.h"

namespace Zelkova {

using namespace engine;

namespace {

constexpr LayerMask Cover = LayerManager::LayerTerrainMask | LayerManager::LayerBuildingsMask;

} // namespace

void Raycaster::OnCreated() {
    Services::Register(this);
}

const Raycaster::RaycastResult& Raycaster::Raycast(Vec3 origin, Vec3 dir, float maxDistance,
                                                   std::uint32_t layerMask) {
    const auto hit = Physics::Raycast(origin, dir, maxDistance, layerMask);
    _result.isHit = hit.has_value();
    // After a miss the older point stays, so read `hitPos` only while `isHit` is true.
    if (hit) _result.hitPos = hit->point;
    return _result;
}

bool Raycaster::IsInSight(Vec3 from, Vec3 to) {
    return !Raycast(from, to - from, Distance(from, to), Cover).isHit;
}

bool Raycaster::IsInSight(Vec3 from, const ITarget& target, Vec3 to) {
    // This casts directly, not through `Raycast`, because that result drops the collider that the
    // last line needs.
    const auto hit = Physics::Raycast(from, to - from, Distance(from, to), Cover);
    _result.isHit = hit.has_value();
    if (!hit) return true;
    _result.hitPos = hit->point;
    return hit->collider && hit->collider->FindAbove<ITarget>() == &target;
}

} // namespace Zelkova
