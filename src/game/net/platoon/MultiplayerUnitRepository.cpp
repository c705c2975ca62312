/*
 * Takes the unit types from a scene setting and, once created, offers itself as a service and
 * indexes the types by id.
 */
#include "game/net/platoon/MultiplayerUnitRepository.h"

#include "engine/scene/Services.h"
#include "engine/scene/reflection/TypeBuilder.h"

namespace Zelkova {

using namespace engine;

void MultiplayerUnitRepository::Describe(TypeBuilder<MultiplayerUnitRepository>& type) {
    type.Setting("_units", &MultiplayerUnitRepository::_units);
}

PlatoonUnits MultiplayerUnitRepository::GetUnitsForForce(int forceIndex) const {
    PlatoonUnits units;
    for (const PlatoonUnitPtr& unit : _units) {
        if (unit->ForceIndex() == forceIndex) units.push_back(unit);
    }
    return units;
}

void MultiplayerUnitRepository::OnCreated() {
    Services::Register(this);
    // An id is one byte and the table has 256 slots, so no id can miss it; unused ids stay null.
    for (const PlatoonUnitPtr& unit : _units) {
        _unitsByUniqueId[unit->UniqueId()] = unit;
    }
}

} // namespace Zelkova
