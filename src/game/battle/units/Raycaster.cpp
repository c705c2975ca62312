#include "game/battle/units/Raycaster.h"

#include "engine/physics/Physics.h"
#include "engine/scene/Services.h"
#include "game/shell/LayerManager.h"

namespace Zelkova {

using namespace engine;

void Raycaster::OnCreated() {
    Services::Register(this);
}

const Raycaster::RaycastResult& Raycaster::Raycast(Vec3 origin, Vec3 dir, float maxDistance,
                                                   std::uint32_t layerMask) {
    const auto hit = Physics::Raycast(origin, dir, maxDistance, layerMask);
    _result.isHit = hit.has_value();
    if (hit) _result.hitPos = hit->point;
    return _result;
}

bool Raycaster::IsInSight(Vec3 from, Vec3 to) {
    constexpr LayerMask Cover = LayerManager::LayerTerrainMask | LayerManager::LayerBuildingsMask;
    return !Raycast(from, to - from, Distance(from, to), Cover).isHit;
}

} // namespace Zelkova
