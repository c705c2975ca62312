/*
 * Copies a point fixed to the hatch into the object's world position.
 */
#include "game/input/StandInHatch.h"

#include "engine/scene/reflection/TypeBuilder.h"

namespace Zelkova {

using namespace engine;

void StandInHatch::Describe(TypeBuilder<StandInHatch>& type) {
    type.Setting("_hatch", &StandInHatch::_hatch).Setting("_eye", &StandInHatch::_eye);
}

void StandInHatch::Follow() {
    // Without a hatch the object stays where it is.
    if (_hatch) Object().SetPosition(_hatch->PointToWorld(_eye));
}

} // namespace Zelkova
