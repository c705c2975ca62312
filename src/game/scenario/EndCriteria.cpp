/*
 * Holds the rules that can end a match. Each `Evaluate` returns false while its facts are missing
 * or its condition is unmet, and otherwise sets the winner through `DeclareWinner`. Two rules keep
 * what they found at their first check, so the moment of that check affects their later answers.
 */
#include "game/scenario/EndCriteria.h"

#include "engine/core/Log.h"
#include "engine/scene/Services.h"
#include "engine/scene/reflection/TypeBuilder.h"
#include "game/battle/Common.h"
#include "game/battle/units/Unit.h"
#include "game/battle/units/UnitManifest.h"
#include "game/net/NetworkManager.h"
#include "game/scenario/ScenarioState.h"
#include "game/scenario/VictoryFlag.h"
#include "game/scenario/spawning/Spawner.h"

namespace Zelkova {

using namespace engine;

namespace {

/// Below this possession at the first check, side 0 counts as the location's defender.
constexpr float DefendedByForceZero = 0.1f;

// Always returns true, so a rule can set the winner and report the end in one statement.
bool DeclareWinner(ScenarioState& state, int forceIndex) {
    state.SetWinningForceIndex(forceIndex);
    return true;
}

const VictoryFlag* FirstFlag() {
    return VictoryFlag::Instances().empty() ? nullptr : VictoryFlag::Instances().front();
}

} // namespace

void ScenarioEndCriterion::Describe(TypeBuilder<ScenarioEndCriterion>& type) {
    type.PerScene();
}

bool DevicePlayerKilledEndCriterion::Evaluate(ScenarioState& state) {
    const Unit* const player = Unit::DevicePlayerUnit();
    // Without a player unit there is no side to work out the winner from, so the rule does not
    // fire.
    if (!player || ScenarioState::IsDevicePlayerAlive()) return false;
    return DeclareWinner(state, player->EnemyForceIndex());
}

bool OpponentPlayerKilledEndCriterion::Evaluate(ScenarioState& state) {
    const Unit* const player = Unit::DevicePlayerUnit();
    if (!player || ScenarioState::IsOpponentDevicePlayerAlive()) return false;
    return DeclareWinner(state, player->ForceIndex());
}

bool OpponentDisconnectedEndCriterion::Evaluate(ScenarioState& state) {
    const Unit* const player = Unit::DevicePlayerUnit();
    if (!player || NetworkManager::Instance().NumberOfConnectedPlayers() > 1) return false;
    return DeclareWinner(state, player->ForceIndex());
}

bool WipedOutEndCriterion::Evaluate(ScenarioState& state) {
    // The search runs once, so a spawner added later is not waited for. If none was found,
    // `all_of` holds for the empty list and the unit counts alone decide.
    if (!_spawners) _spawners = RefsTo(FindAllInScenes<Spawner>());
    const auto* const manifest = Services::Find<UnitManifest>();
    if (!manifest || !std::ranges::all_of(Existing(*_spawners), &Spawner::IsFinished)) return false;

    // Side 0 is tested first, so if both sides are empty at the same check, the win goes to its
    // opponent.
    for (const int forceIndex : {0, 1}) {
        if (manifest->GetNumUnits(forceIndex) > 0) continue;
        Log::Info("WipedOutEndCriterion: Force {} is wiped out", forceIndex);
        return DeclareWinner(state, ScenarioState::GetOppositeForceIndex(forceIndex));
    }
    return false;
}

bool VictoryLocationOwnedEndCriterion::Evaluate(ScenarioState& state) {
    const VictoryFlag* const flag = FirstFlag();
    if (!flag) return false;
    if (!_triggerOwnedForceIndex) {
        // A possession of 0.05 means that side 1 has to take the location; from 0.1 up it is side
        // 0. The choice is made once, since a later reading could swap the sides in mid-match.
        _triggerOwnedForceIndex = flag->CurrentPossession() < DefendedByForceZero ? 1 : 0;
    }
    // An empty optional never equals a set one, so a location without a holder does not end the
    // match.
    if (flag->Holder() != _triggerOwnedForceIndex) return false;
    return DeclareWinner(state, *_triggerOwnedForceIndex);
}

bool NeutralVictoryLocationClaimedEndCriterion::Evaluate(ScenarioState& state) {
    const VictoryFlag* const flag = FirstFlag();
    // On a slave client this rule never fires, and so sets no winner there.
    if (ScenarioState::IsSlaveClient() || !flag || !flag->Holder()) return false;
    return DeclareWinner(state, *flag->Holder());
}

} // namespace Zelkova
