/*
 * Judges at the end of a match whether a medal has been earned. Each rule loads what it remembers,
 * tests the scenario's state and sets the claim flag only on success; a failed test leaves the
 * flag as it was.
 */
#include "game/scenario/AwardCriteria.h"

#include "engine/scene/reflection/TypeBuilder.h"
#include "game/scenario/ScenarioState.h"
#include "game/shell/LocalStorage.h"

namespace Zelkova {

using namespace engine;

namespace {

constexpr std::string_view LastEarnedKey = "AwardNumInflictedCriterionLastEarned";

} // namespace

void AwardCriterion::Describe(TypeBuilder<AwardCriterion>& type) {
    type.PerScene();
}

void AwardNoCasualtiesCriterion::ProcessScenarioEnd(const ScenarioState& scenarioState) {
    using enum TargetClassification;
    Load();
    for (const TargetClassification classification : {Infantry, Tank, Vehicle}) {
        if (scenarioState.GetNumberOfFriendlyCasualties(classification) > 0) return;
    }
    SetIsReadyToClaim(true);
}

void AwardNumInflictedCriterion::Describe(TypeBuilder<AwardNumInflictedCriterion>& type) {
    type.Extends<AwardCriterion>().Setting("numCasualtiesToEarn",
                                           &AwardNumInflictedCriterion::numCasualtiesToEarn);
}

void AwardNumInflictedCriterion::ProcessScenarioEnd(const ScenarioState& scenarioState) {
    Load();
    const int inflicted = scenarioState.LifetimeNumCasualtiesInflicted();
    // With 50 to earn and 120 stored, a lifetime count of 169 falls short and 170 earns the medal.
    if (inflicted - _numCasualtiesLastEarned < numCasualtiesToEarn) return;
    SetIsReadyToClaim(true);
    // Stores the whole lifetime count, so a surplus is not carried over: earning at 175 puts the
    // next mark at 225.
    LocalStorage::SetInt(LastEarnedKey, inflicted);
}

void AwardNumInflictedCriterion::Load() {
    _numCasualtiesLastEarned = LocalStorage::GetInt(LastEarnedKey);
}

void AwardNumWinsCriterion::Describe(TypeBuilder<AwardNumWinsCriterion>& type) {
    type.Extends<AwardCriterion>().Setting("numWinsToEarn", &AwardNumWinsCriterion::numWinsToEarn);
}

void AwardNumWinsCriterion::OnSettingsRead(const Json& settings) {
    // A zero would make the remainder in `ProcessScenarioEnd` a division by zero.
    if (numWinsToEarn <= 0) settings.Fail("numWinsToEarn must be above 0");
}

void AwardNumWinsCriterion::ProcessScenarioEnd(const ScenarioState& scenarioState) {
    Load();
    // The count alone is not enough: with 5 to earn, it still stands at 5 in a match lost after
    // the fifth win.
    if (scenarioState.HasDevicePlayerWon() &&
        scenarioState.NumScenariosWon() % numWinsToEarn == 0) {
        SetIsReadyToClaim(true);
    }
}

} // namespace Zelkova
