/*
 * Hands the types of the scenario code to the engine's type registry in one function. The calls
 * group them by subject: the catalogue and match state, the end criteria, awards and inventory,
 * spawning, the parts of scenario bundles, and loading. It keeps no state of its own, and each
 * type named in a list needs its declaration from the includes.
 */
#include "engine/scene/reflection/TypeBuilder.h"
#include "engine/scene/reflection/TypeRegistry.h"
#include "game/GameTypes.h"
#include "game/scenario/AwardCriteria.h"
#include "game/scenario/EndCriteria.h"
#include "game/scenario/Inventory.h"
#include "game/scenario/ObjectiveTip.h"
#include "game/scenario/ScenarioState.h"
#include "game/scenario/ScenariosRepository.h"
#include "game/scenario/VictoryFlag.h"
#include "game/scenario/VictoryLocation.h"
#include "game/scenario/XpManager.h"
#include "game/scenario/bundle/Placeholders.h"
#include "game/scenario/bundle/ScenarioLoader.h"
#include "game/scenario/remote/RemoteScenarioManager.h"
#include "game/scenario/spawning/Deployment.h"
#include "game/scenario/spawning/Spawner.h"
#include "game/scenario/spawning/TeamSpawner.h"

namespace Zelkova {

void RegisterScenarioTypes(engine::TypeRegistry& types) {
    types.Add<Scenario, ScenariosRepository, ScenarioState, VictoryFlag, VictoryLocation,
              ObjectiveTip>();
    // `ScenarioState` holds its criteria through pointers to `ScenarioEndCriterion`. That base is
    // not in the list, so each concrete criterion has an entry of its own.
    types.Add<DevicePlayerKilledEndCriterion, NeutralVictoryLocationClaimedEndCriterion,
              OpponentDisconnectedEndCriterion, OpponentPlayerKilledEndCriterion,
              VictoryLocationOwnedEndCriterion, WipedOutEndCriterion>();
    types.Add<AwardNoCasualtiesCriterion, AwardNumInflictedCriterion, AwardNumWinsCriterion,
              Inventory, Medal, OwnedMedal, XpManager>();
    types.Add<DeploymentPosition, PlayerForceSpawnerTrigger, PlayerUnitSpawnerTrigger,
              RandomDeployment, Spawner, TeamSpawner>();
    types.Add<EditorVisualAid, ScenarioCommandGroup, ScenarioManifest, ScenarioNavigationPersister,
              ScenarioSettings, ScenarioSoftBuilding, ScenarioSpawner, ScenarioUnit,
              ScenarioVictoryLocation>();
    types.Add<RemoteScenarioManager, ScenarioLoader>();
}

} // namespace Zelkova
