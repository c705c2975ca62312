#include "playtest/BattleRecord.h"

#include "engine/navigation/NavigationAgent.h"
#include "engine/scene/Services.h"
#include "game/battle/units/Unit.h"
#include "game/battle/units/UnitManifest.h"
#include "game/battle/vehicles/VehicleComponent.h"
#include "game/scenario/ScenarioState.h"

#include <fmt/format.h>

namespace playtest {

using namespace engine;
using namespace Zelkova;

namespace {

/// A unit is stuck when it has far to go and gets nowhere for this long.
constexpr float StuckSeconds = 60.0f;
constexpr float FarToGo = 20.0f;
constexpr float Headway = 3.0f;
constexpr float LeastUprightness = 0.5f;

bool HasFarToGo(const Unit& unit) {
    const auto* const agent = unit.Object().Find<NavigationAgent>();
    return agent && agent->IsEnabled() && agent->HasPath() && agent->RemainingDistance() > FarToGo;
}

bool IsUnharmed(const Unit& unit) {
    return std::ranges::all_of(unit.Object().FindAllBelow<VehicleComponent>(),
                               &VehicleComponent::IsAlive);
}

/// Such a unit halts, but keeps its path. The nearest enemy in sight decides, and one beyond the
/// range decides as none would, so no ray goes to those beyond it.
bool IsFighting(const Unit& unit) {
    const float range = unit.PreferredEngagementRange();
    const auto seen = Services::Find<UnitManifest>()->GetClosestInLineOfSight(
        unit.EnemyForceIndex(), unit.AimHigh().Position(), false, 1.0f, range);
    return seen.distance <= range;
}

} // namespace

void BattleRecord::Observe() {
    const auto* const state = Services::Find<ScenarioState>();
    if (!state || _hasWon) return;

    if (!_firstShotTime && ScenarioState::ShotsFired()) _firstShotTime = Time::Now();
    if (state->WinningForceIndex()) _hasWon = state->HasDevicePlayerWon();
    _hasDied = !ScenarioState::IsDevicePlayerAlive();
    // Also in the frame that ends the battle, in which the shot that ended it struck.
    _chronicle.Survey();
    if (!ScenarioState::IsBattleOn()) return;

    // Those of an earlier battle are gone, and with them whatever they had to tell.
    std::erase_if(_units, [](const Progress& entry) { return !entry.unit; });
    for (Unit* const unit : FindAllInScenes<Unit>()) {
        if (!unit->IsKnockedOut() && !unit->IsDevicePlayer()) Follow(*unit);
    }
}

void BattleRecord::Follow(Unit& unit) {
    const Vec3 position = unit.Object().Position();
    const auto known =
        std::ranges::find(_units, &unit, [](const Progress& entry) { return entry.unit.Get(); });
    Progress& progress =
        known != _units.end() ? *known : _units.emplace_back(&unit, position, Time::Now());

    // Whether it should move takes rays, so only one that has not moved is asked.
    const auto shouldMove = [&] {
        return HasFarToGo(unit) && IsUnharmed(unit) && !IsFighting(unit);
    };
    if (Distance(position, progress.position) > Headway || !shouldMove()) {
        progress.position = position;
        progress.time = Time::Now();
    }
    progress.hasStuck |= Time::Now() - progress.time > StuckSeconds;
    progress.hasOverturned |= unit.Object().Up().y < LeastUprightness;
}

Json BattleRecord::Summarize() const {
    const auto places = [this](bool Progress::*mishap) {
        Json list = Json::Array();
        for (const Progress& entry : _units) {
            if (!(entry.*mishap) || !entry.unit) continue;
            list.Append(fmt::format("{} at {:.0f}, {:.0f}", entry.unit->Object().Name(),
                                    entry.position.x, entry.position.z));
        }
        return list;
    };
    const auto seconds = [](const std::optional<float>& time) {
        return time ? Json(*time) : Json();
    };
    const char* const outcome = !_hasWon ? "open" : *_hasWon ? "won" : _hasDied ? "died" : "lost";
    return Json::Object({{"outcome", outcome},
                         {"first_shot_seconds", seconds(_firstShotTime)},
                         {"platoon_found_seconds", seconds(_chronicle.FoundTime())},
                         {"player_hit_seconds", seconds(_chronicle.HitTime())},
                         {"stuck", places(&Progress::hasStuck)},
                         {"overturned", places(&Progress::hasOverturned)}});
}

} // namespace playtest
