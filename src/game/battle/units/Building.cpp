/*
 * Offers the two aim points as settings; either may stay empty.
 */
#include "game/battle/units/Building.h"

#include "engine/scene/reflection/TypeBuilder.h"

namespace Zelkova {

void Building::Describe(engine::TypeBuilder<Building>& type) {
    type.Setting("_aimCenter", &Building::_aimCenter).Setting("_aimHigh", &Building::_aimHigh);
}

} // namespace Zelkova
