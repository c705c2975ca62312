/*
 * Carries an engagement from an order to a single shot. EngageTarget vets the order, remembers the
 * target and starts the Fire routine, which waits in turn for the gun to steady, the turret to
 * stop and a round to be loaded, then aims and shoots. Meanwhile OnFrame keeps the turret turning
 * after the engaged target. A shot or a lost line of fire clears the target and reports the
 * outcome to the commander.
 */
#include "game/battle/vehicles/Gunner.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/reflection/TypeBuilder.h"
#include "game/battle/units/Raycaster.h"
#include "game/battle/units/Unit.h"
#include "game/battle/vehicles/Commander.h"
#include "game/battle/vehicles/Turret.h"
#include "game/battle/vehicles/Vehicle.h"
#include "game/battle/weapons/Gun.h"
#include "game/scenario/ScenarioState.h"
#include "game/shell/Messages.h"
#include "game/shell/utilities/Yielders.h"

namespace Zelkova {

using namespace engine;

namespace {

// Added only when the turret had to turn; a turret already on target skips it.
constexpr float SettleSeconds = 0.35f;
/// Between his call and the shot.
constexpr float TriggerSeconds = 0.5f;
/// A gun or a target that has moved less than this since the last shot is still ranged in.
constexpr float SamePlaceDistance = 0.1f;
/// Slower than this, the vehicle is a steady platform.
constexpr float SteadySpeed = 0.5f;
// At this speed the penalty is 1 + 5 / 5 = 2, which is also its ceiling.
constexpr float SpreadDoublingSpeed = 5.0f;
constexpr float MinMovementPenalty = 1.1f;
constexpr float MaxMovementPenalty = 2.0f;
// Far enough that a turret set off the hull's centre still ends up nearly straight: one metre to
// the side makes about 0.1 degrees here.
constexpr float CenteringDistance = 500.0f;
// A squared maximum range below this counts as no maximum at all.
constexpr float UnlimitedRangeSqr = 0.01f;

} // namespace

void Gunner::Describe(TypeBuilder<Gunner>& type) {
    type.Extends<VehicleComponent>()
        .Setting("_turret", &Gunner::_turret)
        .Setting("_aimTime", &Gunner::_aimTime)
        .Setting("_gun", &Gunner::_gun)
        .Setting("_ceaseFire", &Gunner::_ceaseFire)
        .Setting("_voiceAudioSource", &Gunner::_voiceAudioSource)
        .Setting("_identifiedClip", &Gunner::_identifiedClip)
        .Setting("_onTheWayClip", &Gunner::_onTheWayClip)
        .Setting("_lostClip", &Gunner::_lostClip);
}

void Gunner::OnFirstFrame() {
    CrewMember::OnFirstFrame();
    _raycaster = Services::Find<Raycaster>();
    _rigidBody = FindAbove<Rigidbody>();
    if (!_turret) _turret = Find<Turret>();
    if (const Vehicle* const vehicle = GetVehicle()) {
        _commander = vehicle->FindBelow<Commander>();
        // A gun already named in the settings skips TakeOver, so both squared limits stay 0: every
        // distance meets the minimum, and the maximum reads as unlimited.
        if (!_gun) TakeOver(vehicle->FindBelow<Gun>());
    }

    if (IsOnPlayerUnit()) {
        Messages::Subscribe<EngageTargetMessage>(this, &Gunner::HandleEngageTarget);
        Messages::Subscribe<CenterTurretMessage>(this, &Gunner::HandleCenterTurret);
    }
    Messages::Subscribe<DevicePlayerKilledMessage>(this, [this] { SetEnabled(false); });
}

void Gunner::TakeOver(Gun* gun) {
    _gun = gun;
    if (!gun) return;
    // Kept squared so that the range check needs no square root: a limit of 1000 is stored as
    // 1000000.
    _minRangeSqr = Square(gun->MinRange());
    _maxRangeSqr = Square(gun->MaxRange());
}

void Gunner::OnFrame() {
    // Repeated on each frame because the target and the hull may both move, and the turret stores
    // only an angle relative to the hull.
    if (_engagedTarget && _turret) _turret->TraverseTo(_engagedTarget->AimCenter().Position());
}

// A message without an object is an order to point the turret at a place. The engagement is broken
// off first, or OnFrame would pull the turret back to the old target. An object with no target
// above it changes nothing.
void Gunner::HandleEngageTarget(const EngageTargetMessage& message) {
    if (!_turret || !IsWorking()) return;
    if (!message.SelectedObject) {
        EngageTarget(nullptr);
        _turret->TraverseTo(message.SelectedPos);
    } else if (auto* const target = message.SelectedObject->FindAbove<ITarget>()) {
        EngageTarget(target);
    }
}

void Gunner::HandleCenterTurret() {
    if (!_turret || !IsWorking()) return;
    // Both steps are needed: a target left in place would draw the turret back, and a routine left
    // running would still shoot. The commander gets no report of an engagement dropped this way.
    _engagedTarget = nullptr;
    _fireRoutine.Stop();
    if (const SceneObject* const hull = _turret->Object().Parent()) {
        _turret->TraverseTo(hull->Position() + hull->Forward() * CenteringDistance);
    }
}

// A repeated order for the engaged target is turned away, so the running routine keeps its
// progress instead of starting its waits again. A null target passes that test and breaks off the
// engagement.
void Gunner::EngageTarget(ITarget* targetObject) {
    if (!IsWorking() || !_gun || _ceaseFire || (targetObject && targetObject == _engagedTarget)) {
        LogRefusal();
        return;
    }

    _engagedTarget = targetObject;
    _fireRoutine.Stop();
    DebugLog("Gunner: EngageTarget set");
    if (!targetObject) {
        DebugLog("Gunner: targetObject is null");
    } else if (!IsInRange(*targetObject)) {
        DebugLog("Gunner: target out of range");
        _engagedTarget = nullptr;
    } else {
        DebugLog("Gunner: EngageTarget in range");
        _fireRoutine = StartRoutine(Fire(targetObject));
        DebugLog("Gunner: Fire routine started");
    }
}

// Logs the first reason that applies. A missing gun or a repeated target has no line of its own.
void Gunner::LogRefusal() const {
    if (!IsAlive()) {
        DebugLog("Gunner: not engaging because dead");
    } else if (_ceaseFire) {
        DebugLog("Gunner: not engaging because of cease fire");
    } else if (!IsActiveAndEnabled()) {
        DebugLog("Gunner: not engaging because inactive");
    }
}

void Gunner::DebugLog(std::string_view line) const {
    if (GetUnit() && GetUnit()->IsDebug()) Log::Info("{}", line);
}

bool Gunner::IsInRange(const ITarget& target) const {
    const float sqrDistance = SqrDistance(Object().Position(), target.AimHigh().Position());
    return sqrDistance >= _minRangeSqr &&
           (_maxRangeSqr < UnlimitedRangeSqr || sqrDistance <= _maxRangeSqr);
}

bool Gunner::CanFight() const {
    return IsAlive() && ScenarioState::IsBattleOn();
}

float Gunner::Speed() const {
    return _rigidBody ? Length(_rigidBody->Velocity()) : 0.0f;
}

// Tries the centre first and leaves the point that was seen in `_aimPos`, where Fire picks it up.
// When neither point is seen, `_aimPos` keeps its earlier value.
bool Gunner::HasLineOfFire(const ITarget& target) {
    if (!CanFight() || !_gun || !_raycaster) return false;
    for (const Vec3& point : {target.AimCenter().Position(), target.AimHigh().Position()}) {
        if (_raycaster->IsInSight(_gun->Muzzle().Position(), target, point)) {
            _aimPos = point;
            return true;
        }
    }
    return false;
}

Routine Gunner::Fire(Ref<ITarget> target) {
    // By the next frame the turret has noticed that it must turn.
    co_await NextFrame();
    DebugLog("Gunner: Fire beginning");
    co_await While([&] { return _gun->IsShaken(); });

    DebugLog("Gunner: Fire waited for pen");
    if (_turret && _turret->IsTraversing()) {
        // Death also ends this wait, so the routine cannot hang on a turret that never arrives;
        // the check after it then leaves.
        co_await While([&] { return _turret->IsTraversing() && IsAlive(); });
        co_await Yielders::WaitSeconds(SettleSeconds);
    }

    DebugLog("Gunner: Fire finished waiting for traverse");
    if (!CanFight()) co_return;
    Say(_voiceAudioSource, _identifiedClip);
    co_await While([&] { return _gun->LoadedMunition() == MunitionType::None && IsAlive(); });

    DebugLog("Gunner: Fire finished waiting for ammo");
    if (!CanFight()) co_return;
    co_await Aim(target);
    // Aim returns nothing, so a cleared target is the sign that it lost sight and has already
    // reported to the commander.
    if (!_engagedTarget) co_return;

    // Copied, since a later look at the target may change `_aimPos`. The round goes where the
    // gunner aimed, even if the target moves before the trigger is pulled.
    const Vec3 targetPos = _aimPos;
    const float spreadFactor = PrepareSpreadFactor();
    Say(_voiceAudioSource, _onTheWayClip);
    co_await Seconds(TriggerSeconds);

    DebugLog("Gunner: Fire shooting");
    _gun->Shoot(targetPos, spreadFactor);
    _previousShotTargetPos = targetPos;
    _previousShotTargetOrigin = Object().Position();
    EndEngagement(true);
}

Routine Gunner::Aim(Ref<ITarget> target) {
    // With the default of 2 seconds this comes to between 1.5 and 2.5.
    const float required = _aimTime * Random().Range(0.75f, 1.25f);
    for (float elapsed = 0.0f; elapsed < required; elapsed += Time::Delta()) {
        co_await NextFrame();
        if (!target || !HasLineOfFire(*target)) {
            if (IsAlive()) Say(_voiceAudioSource, _lostClip);
            EndEngagement(false);
            co_return;
        }
        // Moving while aiming forgets the last shot, so the gun has to range in again.
        if (Speed() > SteadySpeed) _previousShotTargetPos = _previousShotTargetOrigin = {};
    }
}

float Gunner::PrepareSpreadFactor() {
    const bool isRangedIn =
        Distance(_aimPos, _previousShotTargetPos) <= SamePlaceDistance &&
        Distance(Object().Position(), _previousShotTargetOrigin) <= SamePlaceDistance;
    // Each further shot at the same place passes the last bonus through the gun again, so the
    // effect builds up from shot to shot. A change of place puts it back to 1.
    _accuracyBonus = isRangedIn ? Gun::RangedIn(_accuracyBonus) : 1.0f;
    // Below `SteadySpeed` this stays under its floor.
    const float penalty = 1.0f + Speed() / SpreadDoublingSpeed;
    // At speed 2 the penalty is 1.4; at speed 8 it would be 2.6 and is cut to 2.
    return _accuracyBonus * std::clamp(penalty, MinMovementPenalty, MaxMovementPenalty);
}

void Gunner::EndEngagement(bool fired) {
    // Cleared before the commander hears of it, so that a new order for the same target is not
    // refused as a repeat.
    _engagedTarget = nullptr;
    if (_commander) _commander->HandleGunnerEngaged(fired);
}

} // namespace Zelkova
