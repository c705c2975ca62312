// The part of `ScenarioState` that watches for the end of the match and rewards it.

#include "engine/scene/MessageRouter.h"
#include "engine/scene/Time.h"
#include "game/battle/units/Unit.h"
#include "game/net/NetworkManager.h"
#include "game/net/platoon/MultiplayerPreferences.h"
#include "game/scenario/AwardCriteria.h"
#include "game/scenario/EndCriteria.h"
#include "game/scenario/ScenarioState.h"
#include "game/scenario/XpManager.h"
#include "game/shell/LocalStorage.h"
#include "game/shell/utilities/Yielders.h"

namespace Zelkova {

using namespace engine;

namespace {

constexpr float EndCheckSeconds = 10.0f;

constexpr int UserMadeWinCredit = 20;
constexpr int FirstWinCredit = 40;
constexpr int RepeatedWinCredit = 30;

/// What one casualty of each class counts for.
struct Weights {
    float tank;
    float vehicle;
    float infantry;
};

// Career totals are weighted points rather than head counts: two tanks and three infantry add 2 *
// 4 + 3 * 1 = 11.
constexpr Weights CareerWeights{.tank = 4.0f, .vehicle = 2.0f, .infantry = 1.0f};
constexpr Weights XpGained{.tank = 10.0f, .vehicle = 2.0f, .infantry = 1.0f};
constexpr Weights XpLost{.tank = 5.0f, .vehicle = 1.0f, .infantry = 0.25f};

/// Rounded down.
int Weigh(const std::map<TargetClassification, int>& book, const Weights& weights) {
    const auto count = [&book](TargetClassification classification) {
        return book.contains(classification) ? static_cast<float>(book.at(classification)) : 0.0f;
    };
    using enum TargetClassification;
    // The sum is rounded, not each class: a tank and three infantry lost come to 5 + 0.75, so 5
    // XP, and three infantry alone cost nothing.
    return FloorToInt(weights.tank * count(Tank) + weights.vehicle * count(Vehicle) +
                      weights.infantry * count(Infantry));
}

} // namespace

Routine ScenarioState::RunMatch() {
    _xpManager = Services::Find<XpManager>();
    if (IsMultiplayer()) {
        co_await Until([] { return AreTeamsSpawned(); });
        co_await NextFrame();
        NetworkManager::Instance().AddHandler<DevicePlayerKilledNetworkMessage>(
            this, &ScenarioState::HandleOpponentKilled);
    }
    // The slave client stays suspended here while `HandleScenarioEnd` can end the match. Once at
    // most one player is connected it goes on to the loop and judges by its own criteria, so a
    // match that has lost its master can still end.
    if (IsSlaveClient()) {
        NetworkManager::Instance().AddHandler<ScenarioEndNetworkMessage>(
            this, &ScenarioState::HandleScenarioEnd);
        // The master client decides, for as long as it is there.
        co_await Until([] { return NetworkManager::Instance().NumberOfConnectedPlayers() <= 1; });
    }
    while (!IsOver()) {
        co_await Yielders::WaitSeconds(EndCheckSeconds);
        CheckEndCriteria();
    }
}

void ScenarioState::AddEndCritera(std::shared_ptr<ScenarioEndCriterion> newEndCriterion) {
    if (newEndCriterion) _endCriteria.push_back(std::move(newEndCriterion));
}

void ScenarioState::CheckEndCriteria() {
    // The match may have ended, or the scene begun to change, during the wait in `RunMatch`, after
    // its loop condition was tested.
    if (IsOver()) return;
    const auto fires = [this](const auto& criterion) { return criterion->Evaluate(*this); };
    // `any_of` stops at the first criterion that fires, so later ones are not evaluated in that
    // pass. The winner must be set by then, as `End` reads it and books an empty one as a draw.
    if (std::ranges::any_of(_endCriteria, fires)) End();
}

void ScenarioState::HandleScenarioEnd(const ScenarioEndNetworkMessage& message) {
    if (IsOver()) return;
    const int ownForce = MultiplayerPreferences::ForceIndex();
    _winningForceIndex = message.MasterClientWon ? GetOppositeForceIndex(ownForce) : ownForce;
    End();
}

void ScenarioState::End() {
    if (IsOver()) return;
    // Set before anything is booked or raised, so that a second call, even from a listener of the
    // ended message, books nothing twice.
    _hasEnded = true;

    BookOutcome();
    // The career counters already include this match when the criteria are asked. The message
    // below follows the XP, so its listeners find the time bonus set.
    if (IsDevicePlayerAlive() && !IsMultiplayer()) JudgeMedals();
    ComputeXpEarned();
    Messages::Raise(ScenarioEndedMessage{});

    if (!IsMasterClient()) return;
    auto& verdict = NetworkMessageRegistry::GetNetworkMessage<ScenarioEndNetworkMessage>();
    verdict.MasterClientWon = HasDevicePlayerWon();
    NetworkManager::Instance().SendMessage(verdict);
}

bool ScenarioState::HasDevicePlayerWon() const {
    const Unit* const player = Unit::DevicePlayerUnit();
    return player && _winningForceIndex == player->ForceIndex();
}

void ScenarioState::BookOutcome() {
    if (HasDevicePlayerWon()) {
        SetNumScenariosWon(_numScenariosWon + 1);
    } else if (_winningForceIndex) {
        SetNumScenariosLost(_numScenariosLost + 1);
    } else {
        SetNumScenariosDraw(_numScenariosDraw + 1);
    }
    SetLifetimeNumCasualtiesInflicted(_lifetimeNumCasualtiesInflicted +
                                      Weigh(_enemyCasualties, CareerWeights));
    SetLifetimeNumCasualtiesSuffered(_lifetimeNumCasualtiesSuffered +
                                     Weigh(_friendlyCasualties, CareerWeights));
}

void ScenarioState::JudgeMedals() const {
    for (const MedalPtr& medal : _medals) {
        if (medal->criterion) medal->criterion->ProcessScenarioEnd(*this);
    }
}

std::vector<MedalPtr> ScenarioState::AwardsEarned() const {
    std::vector<MedalPtr> earned;
    for (const MedalPtr& medal : _medals) {
        if (medal->criterion && medal->criterion->IsReadyToClaim()) earned.push_back(medal);
    }
    return earned;
}

// Take a solo win after 5 of 20 minutes, the first of its scenario, with two tanks and three
// infantry destroyed and one tank lost: 23 - 5 + 40 + 38 = 96, or 48 if the player died. Losses
// alone make the sum negative.
void ScenarioState::ComputeXpEarned() {
    int xp = Weigh(_enemyCasualties, XpGained) - Weigh(_friendlyCasualties, XpLost);
    if (HasDevicePlayerWon()) {
        xp += ClaimWinCredit();
        if (!IsMultiplayer()) AwardTimeBonus();
    }
    xp += _timeBonus;
    if (!IsDevicePlayerAlive()) xp /= 2;
    if (_xpManager) _xpManager->EarnXp(xp);
}

// Claiming has a side effect: the first call for a scenario stores the mark, and the next returns
// 30 instead of 40. Call it once per win.
int ScenarioState::ClaimWinCredit() const {
    if (!_scenario) return UserMadeWinCredit;
    const std::string key = "HasEarnedCredit" + _scenario->Name();
    if (LocalStorage::GetInt(key) == 1) return RepeatedWinCredit;
    LocalStorage::SetInt(key, 1);
    return FirstWinCredit;
}

void ScenarioState::AwardTimeBonus() {
    const float seconds = Time::Now() - _scenarioStartTime;
    const float limit = _timeBonusMaxMinutes * 60.0f;
    // A quarter of the limit used up leaves 0.75 * 50 = 37.5, rounded up to 38. A limit of 0 fails
    // the test, so the division does not run with it.
    if (seconds < limit) _timeBonus = CeilToInt((1.0f - seconds / limit) * MaxTimeBonusXp);
}

} // namespace Zelkova
