/*
 * Holds what the rest of the game needs to know of a unit and keeps its ties to the manifest, the
 * selector, the scheduler and its formation. The first frame registers the unit and finds its
 * parts; deactivation takes it out of the manifest. A formation is stored on both sides: the
 * leader has the member list and the slots, and each member points back to its leader and slot
 * number. Joining, leaving and taking a slot go through the leader, which updates both sides
 * together.
 */
#include "game/battle/units/Unit.h"

#include "engine/behavior/BehaviorTree.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/navigation/NavigationAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Services.h"
#include "engine/scene/reflection/TypeBuilder.h"
#include "game/battle/ai/BehaviorTreeScheduler.h"
#include "game/battle/units/Selector.h"
#include "game/battle/units/UnitGroup.h"
#include "game/battle/units/UnitManifest.h"
#include "game/battle/vehicles/VehicleComponent.h"
#include "game/net/platoon/PlatoonUnit.h"
#include "game/scenario/ScenarioState.h"
#include "game/shell/LayerManager.h"

namespace Zelkova {

using namespace engine;

namespace {

constexpr int FreeGroundTries = 14;
constexpr float FreeGroundReach = 50.0f;
constexpr float ElbowRoom = 3.0f;

/// The product of two draws, so that it clusters near zero.
float DrawFreeGroundOffset() {
    const float side = Random().Range(-1.0f, 1.0f);
    // Draws of -0.5 and 0.4 give -10 m; only extreme draws come near the full 50 m.
    return side * Random().Value() * FreeGroundReach;
}

template <class List, class Item>
bool Contains(const List& list, const Item* item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

} // namespace

void Unit::Describe(TypeBuilder<Unit>& type) {
    type.Setting("_forceIndex", &Unit::_forceIndex)
        .Setting("_aimCenter", &Unit::_aimCenter)
        .Setting("_aimHigh", &Unit::_aimHigh)
        .Setting("_isDevicePlayer", &Unit::_isDevicePlayer)
        .Setting("_selectorTemplate", &Unit::_selectorTemplate)
        .Setting("_classification", &Unit::_classification)
        .Setting("_currentOrder", &Unit::_currentOrder)
        .Setting("_currentOrderTargetPos", &Unit::_currentOrderTargetPos)
        .Setting("_preferredEngagementRange", &Unit::_preferredEngagementRange)
        .Setting("_isDebug", &Unit::_isDebug)
        .Setting("_isFortified", &Unit::_isFortified)
        .Setting("_platoonUnitDefinition", &Unit::_platoonUnitDefinition);
}

void Unit::OnFirstFrame() {
    if (auto* const manifest = Services::Find<UnitManifest>()) manifest->Register(*this);
    // The player's own unit gets no selector, even if a template is set.
    if (_isDevicePlayer) {
        _devicePlayerUnit = this;
    } else if (_selectorTemplate) {
        CreateSelector();
    }

    _rigidBody = Find<Rigidbody>();
    _agent = Find<NavigationAgent>();
    // Collected once, so that the search for free ground can tell the unit's own body from others.
    _unitColliders = RefsTo(FindAllBelow<Collider>());

    auto* const scheduler = Services::Find<BehaviorTreeScheduler>();
    // Ownership can be given up before or after this point: before, the trees are never registered
    // here; after, the setter unregisters them.
    if (!_isOwnedByLocalClient || !scheduler) return;
    for (BehaviorTree* const tree : FindAllBelow<BehaviorTree>()) {
        scheduler->RegisterBehaviorTree(*tree);
    }
}

void Unit::OnDeactivated() {
    // A unit that died has left the manifest already, so this can be the second call for it.
    LeaveManifest();
}

void Unit::CreateSelector() {
    SceneObject& sphere = Instantiate(*_selectorTemplate, AimCenter().Position(), NoRotation);
    sphere.SetName("Selector for " + Object().Name());
    _selector = &sphere.FindOrAdd<Selector>();
    // The selector copies the side here, so the side has to be final before the first frame.
    _selector->SetUnit(*this);
}

std::shared_ptr<PlatoonUnit> Unit::PlatoonUnitDefinition() const {
    if (_platoonUnitDefinition.empty()) return nullptr;
    return Assets::Load<PlatoonUnit>(_platoonUnitDefinition);
}

Vec3 Unit::Velocity() const {
    // The rigid body takes precedence over the agent. With neither, as before the first frame, the
    // velocity is zero.
    if (_rigidBody) return _rigidBody->Velocity();
    return _agent ? _agent->Velocity() : Vec3();
}

void Unit::SetIsOwnedByLocalClient(bool isOwned) {
    _isOwnedByLocalClient = isOwned;
    if (!isOwned) {
        // Looked up afresh, because the stored references are still none when this is called
        // before the first frame.
        if (auto* const body = Find<Rigidbody>()) body->SetKinematic(true);
        if (auto* const agent = Find<NavigationAgent>()) agent->SetEnabled(false);
        if (auto* const scheduler = Services::Find<BehaviorTreeScheduler>()) {
            for (const BehaviorTree* const tree : FindAllBelow<BehaviorTree>()) {
                scheduler->UnregisterBehaviorTree(*tree);
            }
        }
    }
    for (VehicleComponent* const part : FindAllBelow<VehicleComponent>(Inactive::Include)) {
        part->SetIsOwnedByLocalClient(isOwned);
    }
}

void Unit::SetCurrentOrder(Order order) {
    if (order == _currentOrder) return;
    _currentOrder = order;
    if (_isDebug) Log::Info("Order set to {}", EnumName(order));
}

void Unit::HandleImmobilized() {
    LeaveFormation();
    if (auto* const group = FindAbove<UnitGroup>()) group->HandleUnitImmobilized(*this);
}

void Unit::LeaveManifest() {
    if (auto* const manifest = Services::Find<UnitManifest>()) manifest->Unregister(*this);
}

void Unit::SetVisiblyKnockedOut() {
    _isVisiblyKnockedOut = true;
    // Without its selector the wreck can no longer be picked by the pointer.
    if (_selector) Destroy(_selector->Object());
    if (auto* const state = Services::Find<ScenarioState>()) state->RecordCasualty(*this);
}

void Unit::LeaveFormation() {
    if (_formationLeader) _formationLeader->LeaveFormation(*this);
}

void Unit::ClearFormationPlace() {
    _formationLeader = nullptr;
    _formationOrdinal.reset();
}

void Unit::SetFormationMembers(const std::vector<Unit*>& members) {
    // Units that are not in the new list are released first, while the old list still exists. One
    // with a formation order is told to hold, since it has no leader left to form on; any other
    // order stays.
    for (Unit* const former : _formationMembers) {
        if (!former || Contains(members, former)) continue;
        former->ClearFormationPlace();
        if (OrderExtensions::IsFormationOrder(former->CurrentOrder())) {
            former->SetCurrentOrder(Order::HoldPosition);
        }
    }

    _formationLeader = nullptr;
    _formationMemberOrdinals.clear();
    // `JoinFormation` skips units already listed, so without this a kept member would get no new
    // slot. Going from A and B to B and C releases A and leaves two empty slots, 0 and 1.
    _formationMembers.clear();
    for (Unit* const member : members) {
        if (member != this) JoinFormation(*member);
    }
}

// Each newcomer adds one empty slot but does not occupy it; that takes
// `UseFormationMemberOrdinal`.
void Unit::JoinFormation(Unit& member) {
    if (IsInFormation(member)) return;
    _formationMemberOrdinals.emplace_back();
    _formationMembers.emplace_back(&member);
    member._formationLeader = this;
    member._formationOrdinal.reset();
}

void Unit::LeaveFormation(Unit& member) {
    // Nothing erased means that the unit is not in this formation, and its tie to another leader
    // must stay untouched.
    if (std::erase(_formationMembers, &member) == 0) return;
    for (Ref<Unit>& slot : _formationMemberOrdinals) {
        // The slot is emptied, not removed, so the other members keep their numbers. If slot 1 of
        // three is vacated, 0 and 2 stay valid and 1 becomes available.
        if (slot == &member) slot = nullptr;
    }
    member.ClearFormationPlace();
}

bool Unit::IsInFormation(const Unit& member) const {
    return Contains(_formationMembers, &member);
}

std::vector<int> Unit::AvailableFormationOrdinals() const {
    std::vector<int> ordinals;
    for (int ordinal = 0; ordinal < std::ssize(_formationMemberOrdinals); ++ordinal) {
        if (!_formationMemberOrdinals[ordinal]) ordinals.push_back(ordinal);
    }
    return ordinals;
}

void Unit::UseFormationMemberOrdinal(int ordinal, Unit& member) {
    // `at` throws for an ordinal outside the existing slots, before the member is changed.
    _formationMemberOrdinals.at(ordinal) = &member;
    member.SetFormationOrdinal(ordinal);
}

// `nearPos` itself is not tried. If all 14 tries fail, the last candidate is returned although it
// is occupied, so a caller that needs free ground must check the result.
Vec3 Unit::FindOnoccupiedPosition(Vec3 nearPos, float /*radius*/) const {
    Vec3 candidate = nearPos;
    for (int attempt = 0; attempt < FreeGroundTries; ++attempt) {
        candidate = OnGround(nearPos + Vec3{DrawFreeGroundOffset(), 0.0f, DrawFreeGroundOffset()});
        if (!IsPositionOccupiedByFriendlies(candidate)) break;
    }
    return candidate;
}

bool Unit::IsPositionOccupiedByFriendlies(Vec3 pos) const {
    constexpr LayerMask Occupants = LayerManager::LayerUnitsMask | LayerManager::LayerBuildingsMask;
    for (const Collider* const collider : Physics::OverlapSphere(pos, ElbowRoom, Occupants)) {
        if (Contains(_unitColliders, collider)) continue;
        const Unit* const occupant = collider->FindAbove<Unit>();
        // A collider without a unit above it, such as a building, blocks the place for either
        // side. An enemy unit does not.
        if (!occupant || occupant->ForceIndex() == _forceIndex) return true;
    }
    return false;
}

} // namespace Zelkova
