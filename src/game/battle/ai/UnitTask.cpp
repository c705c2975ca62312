/*
 * Looks up, once per task, what a unit's tasks work with, and fits path queries to the unit's
 * kind.
 */
#include "game/battle/ai/UnitTask.h"

#include "engine/navigation/Navigation.h"
#include "engine/scene/Services.h"

namespace Zelkova {

using namespace engine;

void UnitTask::OnTaskCreated() {
    _unit = Object().FindAbove<Unit>();
    // The first task created on the object makes the blackboard; later ones find that same one and
    // so share its target.
    _blackboard = &Object().FindOrAdd<Blackboard>();
    _steerable = Object().Find<ISteerable>();
    _manifest = Services::Find<UnitManifest>();
}

std::optional<Vec3> UnitTask::NearestPassable(Vec3 point, float reach) const {
    const bool isVehicle = IsVehicleClass(Self().Classification());
    return Navigation::NearestPoint(point, reach,
                                    isVehicle ? AgentKind::Vehicle : AgentKind::Walker);
}

} // namespace Zelkova
