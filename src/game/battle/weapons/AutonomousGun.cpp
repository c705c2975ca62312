/*
 * Lets a gun find and shoot enemies by itself with two routines that run side by side.
 * AquireTarget searches at intervals and writes _currentTarget; FireOnTarget waits for that
 * target, aims for a while and fires a burst through Gun::Shoot. StartFighting is called on the
 * first frame and on activation to start both, and each loop ends once it finds CanFight false.
 */
#include "game/battle/weapons/AutonomousGun.h"

#include "engine/core/Random.h"
#include "engine/scene/Services.h"
#include "engine/scene/reflection/TypeBuilder.h"
#include "game/battle/units/Unit.h"
#include "game/battle/units/UnitManifest.h"
#include "game/scenario/ScenarioState.h"
#include "game/shell/utilities/Yielders.h"

namespace Zelkova {

using namespace engine;

namespace {

/// Slower than this, the unit counts as standing.
constexpr float StandingSpeed = 0.1f;

} // namespace

void AutonomousGun::Describe(TypeBuilder<AutonomousGun>& type) {
    type.Extends<Gun>()
        .Setting("_fireArcDegrees", &AutonomousGun::_fireArcDegrees)
        .Setting("_aimTime", &AutonomousGun::_aimTime)
        .Setting("_munitionType", &AutonomousGun::_munitionType)
        .Setting("_burstLength", &AutonomousGun::_burstLength)
        .Setting("_canFireWhileMoving", &AutonomousGun::_canFireWhileMoving)
        .Setting("_firesOnArmor", &AutonomousGun::_firesOnArmor)
        .Setting("_targetAcquisitionSeconds", &AutonomousGun::_targetAcquisitionSeconds);
}

void AutonomousGun::OnFirstFrame() {
    Gun::OnFirstFrame();
    _mount = Object().Parent();
    SetLoadedMunition(_munitionType);
    StartFighting();
}

void AutonomousGun::OnActivated() {
    // It may have been stowed in the middle of a flash.
    SetShootEffectsActive(false);
    StartFighting();
}

/// The routines end when the weapon is stowed. Before the first frame it has no unit yet.
void AutonomousGun::StartFighting() {
    if (!CanFight()) return;
    // First frame and activation both come here; without this a second pair of loops could run
    // beside the first.
    StopAllRoutines();
    StartRoutine(AquireTarget());
    StartRoutine(FireOnTarget());
}

bool AutonomousGun::CanFight() const {
    return GetUnit() && IsWorking() && IsOwnedByLocalClient() && ScenarioState::IsBattleOn();
}

bool AutonomousGun::IsSteadyEnough() const {
    return _canFireWhileMoving || Length(GetUnit()->Velocity()) < StandingSpeed;
}

Unit* AutonomousGun::FindTarget() const {
    const auto* const manifest = Services::Find<UnitManifest>();
    if (!manifest || !_mount) return nullptr;
    const Vec3 position = Object().Position();
    // The arc is centred on the parent because FireBurst turns the gun itself with LookAt, and an
    // arc around the gun's own forward would drift with its last shot.
    Unit* const closest = manifest->GetClosestInArcWithLineOfFire(
        GetUnit()->EnemyForceIndex(), position, _mount->Forward(), _fireArcDegrees, !_firesOnArmor,
        MaxRange());
    return closest && Distance(closest->Object().Position(), position) <= MaxRange() ? closest
                                                                                     : nullptr;
}

Routine AutonomousGun::AquireTarget() {
    while (CanFight()) {
        co_await Yielders::WaitSeconds(_targetAcquisitionSeconds * Random().Range(0.7f, 1.3f));
        // While the unit moves too fast to fire, the last target is kept; a search that finds
        // nobody clears it.
        if (IsAlive() && IsSteadyEnough()) _currentTarget = FindTarget();
    }
}

Routine AutonomousGun::FireOnTarget() {
    while (CanFight()) {
        co_await Until([&] { return _currentTarget && !IsShaken(); });
        co_await Yielders::WaitSeconds(_aimTime * Random().Range(0.8f, 1.2f));
        if (IsAlive() && IsSteadyEnough()) co_await FireBurst();
    }
}

Routine AutonomousGun::FireBurst() {
    // A _burstLength of 2.5 gives three shots, at 0, 1 and 2. The target is read anew for each
    // shot, so AquireTarget may switch it, or end the burst by clearing it.
    for (float shots = 0.0f; shots < _burstLength && _currentTarget; ++shots) {
        if (LoadedMunition() != _munitionType) SetLoadedMunition(_munitionType);
        const Vec3 targetPos = _currentTarget->AimCenter().Position();
        Object().LookAt(targetPos);
        Shoot(targetPos, 1.0f);
        co_await Yielders::WaitSeconds(LoadTime());
    }
    SetShootEffectsActive(false);
}

} // namespace Zelkova
