/*
 * Collects the units below an object into a squad once there are any, chooses a leader and gives
 * it the group order. The followers never receive the group order itself: FallIn hands them the
 * current formation, or the ambush when the leader has that order. Nominating a new leader,
 * changing the formation and ordering a hunt all end in FallIn. Until the start routine has filled
 * the unit list, an order is only stored, to be handed over when a leader is nominated.
 */
#include "game/battle/units/UnitGroup.h"

#include "engine/core/Log.h"
#include "engine/navigation/NavigationAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/reflection/TypeBuilder.h"
#include "game/battle/Common.h"
#include "game/battle/units/Unit.h"
#include "game/scenario/ScenarioState.h"
#include "game/shell/LayerManager.h"
#include "game/shell/Messages.h"

namespace Zelkova {

using namespace engine;

namespace {

constexpr float StragglerCheckSeconds = 3.0f;

bool CanSee(const Unit& watcher, const Unit& watched) {
    using namespace LayerManager;
    const Vec3 from = watcher.AimHigh().Position();
    const Vec3 to = watched.AimHigh().Position();
    // The hit volumes of units are triggers, and nothing else on these layers is.
    const auto hit = Physics::Raycast(from, to - from, Distance(from, to),
                                      LayerTerrainMask | LayerUnitsMask | LayerBuildingsMask);
    // The first thing hit decides, so terrain, a building or a third unit in between means unseen,
    // and so does a ray that hits nothing. The collider may sit deep in the unit, hence the search
    // upwards.
    return hit && hit->collider->FindAbove<Unit>() == &watched;
}

} // namespace

void UnitGroup::Describe(TypeBuilder<UnitGroup>& type) {
    type.Setting("_groupOrder", &UnitGroup::_groupOrder)
        .Setting("_fallbackOrder", &UnitGroup::_fallbackOrder)
        .Setting("_groupOrderTargetPos", &UnitGroup::_groupOrderTargetPos)
        .Setting("_currentFormation", &UnitGroup::_currentFormation)
        .Method("Ground", &UnitGroup::Ground);
}

void UnitGroup::OnFirstFrame() {
    StartRoutine(Muster());
}

Routine UnitGroup::Muster() {
    // A spawner's squad starts out empty.
    co_await Until([&] { return Object().ChildCount() > 0; });

    if (OrderExtensions::IsFormationOrder(_groupOrder)) {
        // A group order that is itself a formation also sets the formation. Otherwise a squad that
        // musters after the first shots starts in line, because it has missed the message.
        _currentFormation = _groupOrder;
    } else if (ScenarioState::ShotsFired()) {
        _currentFormation = Order::FormationLine;
    }
    _units = RefsTo(FindAllBelow<Unit>());
    // Must be known before the nomination, which picks the player in such a squad and the first
    // member in any other.
    _isDevicePlayerGroup = std::ranges::any_of(Members(), &Unit::IsDevicePlayer);
    NominateLeader();
    // Subscribed after the player check because the handler relies on its result: with the flag
    // still false, a shot would put the player's own squad in line too.
    Messages::Subscribe<ShotsFiredMessage>(this, &UnitGroup::HandleShotsFired);
}

void UnitGroup::HandleShotsFired() {
    // SetFormation raises the override flag, so only the first shot changes anything, and a
    // formation that a caller chose earlier stands.
    if (!_isFormationOverridden && !_isDevicePlayerGroup) SetFormation(Order::FormationLine);
}

Order UnitGroup::CurrentOrder() const {
    return _leader ? _leader->CurrentOrder() : Order::HoldPosition;
}

void UnitGroup::SetCurrentOrder(Order order) {
    // Kept even without a leader, since NominateLeader gives it to the next one.
    _groupOrder = order;
    if (!_leader) return;
    _leader->SetCurrentOrder(order);
    if (order == Order::Hunt) FallIn();
}

std::vector<Unit*> UnitGroup::Members() const {
    return Existing(_units);
}

float UnitGroup::MaxStragglerDistance() {
    // A measurement made at 10.0 still answers at 12.5 but is renewed at 13.5. The initial time is
    // the lowest float, so the first call measures.
    if (Time::Now() - _maxStragglerDistanceComputedTime <= StragglerCheckSeconds) {
        return _maxStragglerDistance;
    }

    _maxStragglerDistanceComputedTime = Time::Now();
    _maxStragglerDistance = 0.0f;
    for (const Unit* const member : _units) {
        const NavigationAgent* const agent =
            member && member != _leader ? member->Agent() : nullptr;
        // The finiteness test keeps an infinite remaining distance from being stored and returned
        // until the next check.
        if (agent && agent->HasPath() && std::isfinite(agent->RemainingDistance())) {
            _maxStragglerDistance = agent->RemainingDistance();
        }
    }
    return _maxStragglerDistance;
}

void UnitGroup::SetFormation(Order formationOrder) {
    // Only a repeat is skipped. The first call goes through even for the formation already in use,
    // because it must still raise the flag.
    if (_isFormationOverridden && formationOrder == _currentFormation) return;
    _isFormationOverridden = true;
    _currentFormation = formationOrder;
    FallIn();
}

void UnitGroup::FallIn() {
    if (!_leader) return;
    const std::vector<Unit*> members = Members();
    // Asks the leader rather than _groupOrder, so the followers match what the leader is doing
    // now. In an ambush nobody is placed in formation.
    const bool isAmbush = _leader->CurrentOrder() == Order::Ambush;
    if (!isAmbush) _leader->SetFormationMembers(members);
    for (Unit* const member : members) {
        if (member != _leader)
            member->SetCurrentOrder(isAmbush ? Order::Ambush : _currentFormation);
    }
}

void UnitGroup::NominateLeader() {
    const Unit* const previous = _leader;
    const std::vector<Unit*> members = Members();
    if (members.empty()) {
        _leader = nullptr;
    } else if (!_isDevicePlayerGroup) {
        // In a squad without the player, the member first in the list leads. In the player's squad
        // nobody else is promoted: if the player is no longer in a list that still has members,
        // _leader keeps its value.
        _leader = members.front();
    } else if (const auto player = std::ranges::find_if(members, &Unit::IsDevicePlayer);
               player != members.end()) {
        _leader = *player;
    }
    if (!_leader || _leader == previous) return;

    // The order must reach the leader before FallIn, which reads it back to choose between ambush
    // and formation.
    _leader->SetCurrentOrder(_groupOrder);
    if (_groupOrderTargetPos) _leader->SetCurrentOrderTargetPos(_groupOrderTargetPos->Position());
    FallIn();
}

void UnitGroup::HandleUnitImmobilized(const Unit& unit) {
    // Removed first, or the nomination could pick the same unit again.
    std::erase(_units, &unit);
    if (_leader == &unit) NominateLeader();
}

void UnitGroup::Ground() {
    Object().SetPosition(OnGround(Object().Position()));

    const Unit* player = nullptr;
    for (const Unit* const unit : FindAllInScenes<Unit>()) {
        if (unit->IsDevicePlayer()) player = unit;
    }
    if (!player) {
        Log::Info("No device player found");
        return;
    }

    // The squad has just been moved, so the colliders have to catch up before rays are cast
    // against them.
    Physics::SyncPoses();
    // Searches the hierarchy instead of using Members(), which is empty until Muster has run.
    for (const Unit* const member : FindAllBelow<Unit>()) {
        if (CanSee(*member, *player)) {
            Log::Warning("Unit has LOS to device player ({})", member->Object().Path());
        }
    }
}

} // namespace Zelkova
