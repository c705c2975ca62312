/*
 * Adds the list, row and popup view models of the user-made scenarios to the given registry.
 */
#include "engine/scene/reflection/TypeRegistry.h"
#include "game/GameTypes.h"
#include "game/screens/menu/custom/CustomScenarios.h"

namespace Zelkova {

void RegisterCustomScreenTypes(engine::TypeRegistry& types) {
    types.Add<CustomScenarioViewModel, RemoteScenarioChoiceViewModel,
              RemoteScenarioPopupViewModel>();
}

} // namespace Zelkova
