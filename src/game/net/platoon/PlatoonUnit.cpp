/*
 * Binds the fields of a unit type to named settings, which lets content supply their values. The
 * names are strings apart from the members, so renaming a member does not rename its setting, and
 * a new field needs its own entry here to become one.
 */
#include "game/net/platoon/PlatoonUnit.h"

#include "engine/render/assets/Texture.h"
#include "engine/scene/reflection/TypeBuilder.h"

namespace Zelkova {

void PlatoonUnit::Describe(engine::TypeBuilder<PlatoonUnit>& type) {
    type.Setting("_unitName", &PlatoonUnit::_unitName)
        .Setting("_unitType", &PlatoonUnit::_unitType)
        .Setting("_uniqueId", &PlatoonUnit::_uniqueId)
        .Setting("_forceIndex", &PlatoonUnit::_forceIndex)
        .Setting("_cost", &PlatoonUnit::_cost)
        .Setting("_unitTemplate", &PlatoonUnit::_unitTemplate)
        .Setting("_devicePlayerUnitTemplate", &PlatoonUnit::_devicePlayerUnitTemplate)
        .Setting("_thumbnailImage", &PlatoonUnit::_thumbnailImage)
        .Setting("_firepowerRating", &PlatoonUnit::_firepowerRating)
        .Setting("_armorRating", &PlatoonUnit::_armorRating)
        .Setting("_speedRating", &PlatoonUnit::_speedRating);
}

} // namespace Zelkova
