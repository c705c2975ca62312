/*
 * Exposes the pointer reference to scene data, so that `OculusPointer` and `OpenVrPointer` can
 * carry it.
 */
#include "game/input/DeviceMounts.h"

#include "engine/scene/reflection/TypeBuilder.h"

namespace Zelkova {

void PointerMount::Describe(engine::TypeBuilder<PointerMount>& type) {
    type.Setting("_pointerTransform", &PointerMount::_pointerTransform);
}

} // namespace Zelkova
