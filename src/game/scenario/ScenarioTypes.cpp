#include "engine/scene/reflection/TypeRegistry.h"
#include "game/GameTypes.h"
#include "game/scenario/ScenarioState.h"
#include "game/scenario/VictoryLocation.h"

namespace Zelkova {

void RegisterScenarioTypes(engine::TypeRegistry& types) {
    types.Add<ScenarioState, VictoryLocation>();
}

} // namespace Zelkova
