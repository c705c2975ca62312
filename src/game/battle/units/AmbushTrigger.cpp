/*
 * Turns the groups that lie in ambush to hunting when the player's unit enters the volume.
 */
#include "game/battle/units/AmbushTrigger.h"

#include "engine/physics/Collider.h"
#include "game/battle/units/Unit.h"
#include "game/battle/units/UnitGroup.h"

namespace Zelkova {

using namespace engine;

void AmbushTrigger::OnOverlapBegin(Collider& other) {
    if (_hasTriggered) return;
    const Unit* const unit = other.FindAbove<Unit>();
    if (unit && unit->IsDevicePlayer()) Trigger();
}

void AmbushTrigger::Trigger() {
    for (UnitGroup* const group : FindAllInScenes<UnitGroup>()) {
        if (group->CurrentOrder() == Order::Ambush) group->SetCurrentOrder(Order::Hunt);
    }
    // Set even if no group was waiting: the player's first entry uses the trigger up.
    _hasTriggered = true;
}

} // namespace Zelkova
