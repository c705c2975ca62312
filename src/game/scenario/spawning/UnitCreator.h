#pragma once

#include "engine/scene/content/Template.h"

namespace Zelkova::UnitCreator {

/// Makes the player's own unit, without the parts that are tagged as those of one platform.
engine::SceneObject& CreateDevicePlayerUnit(const engine::Template& original, engine::Vec3 pos,
                                            engine::Quat rotation,
                                            engine::SceneObject* parent = nullptr);

} // namespace Zelkova::UnitCreator
