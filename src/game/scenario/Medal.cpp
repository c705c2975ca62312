/*
 * Lists the medal fields read as settings and the profile row's fields offered as properties; the
 * includes complete the icon and criterion types that the header only declares.
 */
#include "game/scenario/Medal.h"

#include "engine/render/assets/Texture.h"
#include "engine/scene/reflection/TypeBuilder.h"
#include "game/scenario/AwardCriteria.h"

namespace Zelkova {

using namespace engine;

void Medal::Describe(TypeBuilder<Medal>& type) {
    type.PerScene()
        .Setting("icon", &Medal::icon)
        .Setting("medalName", &Medal::medalName)
        .Setting("medalDescription", &Medal::medalDescription)
        .Setting("criterion", &Medal::criterion);
}

void OwnedMedal::Describe(TypeBuilder<OwnedMedal>& type) {
    type.Property("Medal", &OwnedMedal::Medal).Property("Quantity", &OwnedMedal::Quantity);
}

} // namespace Zelkova
