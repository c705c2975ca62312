/*
 * Drives an infantryman's body: his steering through the navigation agent, his pose and equipment,
 * his death, and the messages that mirror these over the network. Each frame first puts him on the
 * ground and then, while the agent is enabled, takes animation, pose and speed from it. `Face` and
 * `MoveTo` enable the agent; the first frame disables it if it has no path. Pose, aim and
 * equipment react only when the value really changes. Death passes once through `Die`, which
 * informs the unit, the weapons and the listeners in turn.
 */
#include "game/battle/units/Soldier.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/navigation/Navigation.h"
#include "engine/navigation/NavigationAgent.h"
#include "engine/physics/Collider.h"
#include "engine/scene/reflection/TypeBuilder.h"
#include "engine/terrain/Terrain.h"
#include "game/battle/units/Unit.h"
#include "game/battle/units/UnitGroup.h"
#include "game/battle/vehicles/Vehicle.h"
#include "game/battle/vehicles/VehicleComponent.h"
#include "game/net/sync/NetworkEntity.h"
#include "game/scenario/ScenarioState.h"
#include "game/shell/behaviours/DestroyWhenDead.h"
#include "game/shell/utilities/Yielders.h"

namespace Zelkova {

using namespace engine;

namespace {

constexpr float CrouchDepth = 0.5f;
/// A follower with farther than this to go runs.
constexpr float CatchUpDistance = 5.0f;
constexpr float RunOverSpeed = 4.0f;
/// A copy that moves slower than this counts as standing still.
constexpr float RemoteWalkSpeed = 0.2f;
constexpr float FallSeconds = 1.0f;
constexpr float CorpseSeconds = 5.0f;

/// The share of his speed that a leader keeps while his squad lags behind.
float LeaderPaceFactor(float stragglerDistance) {
    // The widest gap is tested first, so the first match decides: 6 m fails the first test and
    // gives 0.5, while exactly 2.5 m still gives full speed.
    if (stragglerDistance > 10.0f) return 0.25f;
    if (stragglerDistance > 5.0f) return 0.5f;
    if (stragglerDistance > 2.5f) return 0.9f;
    return 1.0f;
}

} // namespace

void Soldier::Describe(TypeBuilder<Soldier>& type) {
    type.Setting("_walkSpeed", &Soldier::_walkSpeed)
        .Setting("_runSpeed", &Soldier::_runSpeed)
        .Setting("_deathClips", &Soldier::_deathClips)
        .Setting("_standingObjects", &Soldier::_standingObjects)
        .Setting("_crouchingObjects", &Soldier::_crouchingObjects)
        .Setting("_defaultEquippedObjects", &Soldier::_defaultEquippedObjects)
        .Setting("_closeAssaultEquippedObjects", &Soldier::_closeAssaultEquippedObjects)
        .Setting("_deadObjects", &Soldier::_deadObjects)
        .Setting("_livingObjects", &Soldier::_livingObjects);
}

// The references are found here, so until the first frame they are none and `MoveTo`, for one,
// does nothing.
void Soldier::OnFirstFrame() {
    _animator = Find<Animator>();
    _agent = FindAbove<NavigationAgent>();
    _unit = Find<Unit>();
    _audioSource = Find<AudioSource>();
    _group = FindAbove<UnitGroup>();
    _boxCollider = Find<BoxCollider>();

    if (_animator) _animator->SetBool("IsAlive", _isAlive);
    if (_agent) _agent->SetAutoRepath(true);
    SetIsEquippedForCloseAssault(false);
    SetAllActive(_deadObjects, false);
    if (!IsAgentEnabled() && _unit) SnapToGround();
    // Called directly, because `SetIsStanding(true)` would see no change. The box is authored
    // crouching and needs this one rise of 0.5 to match the standing pose.
    UpdatePose();
    if (_agent && !_agent->HasPath()) _agent->SetEnabled(false);
}

void Soldier::OnFrame() {
    SnapToGround();
    if (!IsAgentEnabled()) {
        CrouchIfUnderFire();
        return;
    }

    if (_animator) {
        const bool hasPath = _agent->HasPath();
        ShowMotion(hasPath ? Length(_agent->Velocity()) : 0.0f, hasPath);
    }
    if (_isAlive) _agent->SetSpeed(Pace());
}

// The speed counts at the moment the overlap begins: 4 kills, 3.9 does not, and a vehicle that
// speeds up while already touching him has no effect. The vehicle's side is not looked at.
void Soldier::OnOverlapBegin(Collider& other) {
    const Vehicle* const vehicle = Vehicle::OwnerOf(other);
    const Unit* const unit = vehicle ? other.FindAbove<Unit>() : nullptr;
    if (unit && Length(unit->Velocity()) >= RunOverSpeed) SetIsAlive(false);
}

bool Soldier::IsFortified() const {
    return _unit && _unit->IsFortified();
}

bool Soldier::IsAgentEnabled() const {
    return _agent && _agent->IsEnabled();
}

/// A gun's crewman has none, and must not speak in the name of the gun.
bool Soldier::HasOwnEntity() const {
    return Find<NetworkEntity>() != nullptr;
}

void Soldier::SnapToGround() {
    if (IsFortified()) return;
    // Moving an object is not free, and most soldiers stand still most of the time.
    const Vec3 position = Object().Position();
    Terrain* const terrain = Terrain::Active();
    // A change of terrain voids the remembered place, and the signal does the same when the
    // heights of the new one change.
    if (terrain != _groundedOn) {
        _groundedOn = terrain;
        _groundedAt.reset();
        if (terrain) terrain->HeightsChanged.Add(this, &Soldier::ForgetGround);
    }
    // Where he already stood, the same ground gives the same answer.
    if (_groundedAt == position) return;
    // After a correction the place is not remembered yet. The next frame finds him level with the
    // ground and stores it then, which ends the ground queries until he moves.
    if (const Vec3 feet = OnGround(position); !Approximately(feet.y, position.y)) {
        Object().SetPosition(feet);
    } else {
        _groundedAt = position;
    }
}

// The checks run from strongest to weakest: forced speed ignores the squad, and shots turn the
// base speed from walking to running. With the default speeds, a leader whose worst straggler is 6
// m behind walks at 2.0 * 0.5 = 1.0, or runs at 1.75 once shots have been fired.
float Soldier::Pace() const {
    if (_forceMoveFast) return _runSpeed;
    const float speed = ScenarioState::ShotsFired() ? _runSpeed : _walkSpeed;
    if (!_group) return speed;
    if (_group->Leader() == _unit) return speed * LeaderPaceFactor(_group->MaxStragglerDistance());
    return _agent->RemainingDistance() > CatchUpDistance ? _runSpeed : speed;
}

void Soldier::ShowMotion(float speed, bool isMoving) {
    if (_animator) _animator->SetFloat("Speed", speed);
    if (isMoving) {
        SetIsStanding(true);
    } else {
        CrouchIfUnderFire();
    }
}

// Before the first shots he stays upright even when he stands still.
void Soldier::CrouchIfUnderFire() {
    if (_isStanding && ScenarioState::ShotsFired()) SetIsStanding(false);
}

void Soldier::SetIsStanding(bool isStanding) {
    if (std::exchange(_isStanding, isStanding) != isStanding) UpdatePose();
}

// The shift is relative to the present position, so this must run once per change of pose. A
// second call without a change would move the box and the aim point by another 0.5.
void Soldier::UpdatePose() {
    if (_animator) _animator->SetBool("IsCrouching", !_isStanding);
    SetAllActive(_standingObjects, _isStanding);
    SetAllActive(_crouchingObjects, !_isStanding);

    const Vec3 rise = Axis::Up * (_isStanding ? CrouchDepth : -CrouchDepth);
    if (_boxCollider) _boxCollider->SetCenter(_boxCollider->Center() + rise);
    // `AimHigh` falls back to the unit's own object when no aim point is set, and moving that
    // would lift the whole soldier.
    if (_unit && &_unit->AimHigh() != &Object()) {
        _unit->AimHigh().SetPosition(_unit->AimHigh().Position() + rise);
    }
}

bool Soldier::Face(Vec3 targetPos, ITarget* target) {
    if (!_isAlive) return false;
    if (_agent) {
        _agent->SetEnabled(true);
        _agent->ResetPath();
        // Otherwise the agent could turn him away from the target again. `MoveTo` hands the
        // rotation back.
        _agent->SetUpdatesRotation(false);
        // Forgetting the goal lets a later `MoveTo` to the same place plan a new path.
        _currentDestination = {};
    }
    Object().LookAlong(Flat(targetPos - Object().Position()));
    SetIsAiming(target != nullptr);
    return true;
}

void Soldier::MoveTo(Vec3 targetPos) {
    if (!_isAlive || !_agent || IsFortified() || !IsActiveAndEnabled()) return;
    // Repeating the same goal is free while its path lasts. Once the path is gone, the same goal
    // is planned afresh.
    if (IsZero(targetPos - _currentDestination) && _agent->HasPath()) return;

    _currentDestination = targetPos;
    const auto destination =
        Navigation::NearestPoint(targetPos, MaxDestinationOffset, _agent->Kind());
    if (!destination) {
        Log::Warning("Soldier: destination navmesh point can't be found!");
        return;
    }
    SetIsAiming(false);
    _agent->SetEnabled(true);
    _agent->SetDestination(*destination);
    _agent->SetUpdatesRotation(true);
}

void Soldier::Stop() {
    if (IsAgentEnabled()) _agent->ResetPath();
    _currentDestination = {};
}

void Soldier::SetIsAiming(bool isAiming) {
    // `std::exchange` stores the new value and returns the old one, so an unchanged aim neither
    // touches the animator nor sends a message.
    if (std::exchange(_isAiming, isAiming) == isAiming) return;
    if (_animator) _animator->SetBool("IsAiming", isAiming);
    // Only the owner reports the change, so a copy that applies a received message does not send
    // it back.
    if (!_isOwnedByLocalClient || !HasOwnEntity()) return;
    NetworkEntity::Send<IsAimingNetworkMessage>(
        *this, [&](auto& message) { message.IsAiming = isAiming; });
}

void Soldier::SetIsEquippedForCloseAssault(bool isEquipped) {
    if (std::exchange(_isEquippedForCloseAssault, isEquipped) == isEquipped) return;
    SetAllActive(_defaultEquippedObjects, !isEquipped);
    SetAllActive(_closeAssaultEquippedObjects, isEquipped);
    if (!_isOwnedByLocalClient || !HasOwnEntity()) return;
    NetworkEntity::Send<IsEquippedForCloseAssaultNetworkMessage>(
        *this, [&](auto& message) { message.IsEquippedForCloseAssault = isEquipped; });
}

// Only the step from alive to dead does anything, so repeated hits or messages cannot run `Die`
// twice.
void Soldier::SetIsAlive(bool isAlive) {
    if (_isAlive && !isAlive) Die();
}

void Soldier::Die() {
    // Cleared before anything else, so that whatever the steps below set off already finds him
    // dead and cannot start a second death.
    _isAlive = false;
    if (_animator) _animator->SetBool("IsAlive", false);
    if (IsAgentEnabled()) {
        _agent->ResetPath();
        _agent->SetEnabled(false);
    }
    if (_unit) {
        _unit->HandleImmobilized();
        _unit->LeaveManifest();
    }
    SayOneOf(_audioSource, _deathClips);
    StartRoutine(DisableColliderLater());

    for (VehicleComponent* const weapon : FindAllBelow<VehicleComponent>(Inactive::Include)) {
        // Twice the remaining health is more than enough to finish a weapon: one with 30 left
        // takes 60.
        weapon->TakeDamage(2.0f * weapon->Health());
    }
    for (DestroyWhenDead* const belonging : FindAllBelow<DestroyWhenDead>(Inactive::Include)) {
        belonging->HandleDeath();
    }
    DisableBehaviorTrees(Object());

    // Listeners run before this method marks the unit as knocked out and records the casualty.
    OnDied.Raise(this);
    if (_unit) _unit->SetVisiblyKnockedOut();
    StartRoutine(ShowCorpseLater());
    // Ownership is not asked here, unlike for aim and equipment, so a death that happens on a copy
    // is reported too. The flag alone keeps a received death from being sent back.
    if (!_isHandlingNetworkMessage && HasOwnEntity())
        NetworkEntity::Send<KilledNetworkMessage>(*this);
}

Routine Soldier::DisableColliderLater() {
    // The box stays in place while he falls.
    co_await Seconds(FallSeconds);
    if (_boxCollider) _boxCollider->SetEnabled(false);
}

Routine Soldier::ShowCorpseLater() {
    co_await Yielders::WaitSeconds(CorpseSeconds);
    SetAllActive(_deadObjects, true);
    SetAllActive(_livingObjects, false);
}

void Soldier::HandleNetworkMessage(const KilledNetworkMessage&) {
    const ScopedFlag handling(_isHandlingNetworkMessage);
    SetIsAlive(false);
}

// Only animation and pose follow from the message here; his position is not touched.
void Soldier::HandleNetworkMessage(const DeadReckonNetworkMessage& message) {
    const float speed = Length(message.Velocity);
    ShowMotion(speed, speed > RemoteWalkSpeed);
}

void Soldier::HandleNetworkMessage(const IsAimingNetworkMessage& message) {
    SetIsAiming(message.IsAiming);
}

void Soldier::HandleNetworkMessage(const IsEquippedForCloseAssaultNetworkMessage& message) {
    SetIsEquippedForCloseAssault(message.IsEquippedForCloseAssault);
}

} // namespace Zelkova
