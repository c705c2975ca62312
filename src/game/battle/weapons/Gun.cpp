/*
 * Fires projectiles, aims the barrel up and down and shows each owned shot on the other clients.
 * Shoot runs ShootAsync, which announces the shot, spends the loaded munition, scatters the
 * direction, launches from a pool and, on the owning client, reports the shot. A receiving client
 * replays that report with the same origin, direction and id, but as a projectile it does not own,
 * and remembers it until an ImpactNetworkMessage with that id arrives. ElevateTo only sets
 * _desiredAngle; OnFrame turns the barrel towards it.
 */
#include "game/battle/weapons/Gun.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Noise.h"
#include "engine/core/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/reflection/TypeBuilder.h"
#include "game/battle/vehicles/Turret.h"
#include "game/battle/weapons/Projectile.h"
#include "game/net/sync/NetworkEntity.h"
#include "game/shell/utilities/ObjectInstancePool.h"
#include "game/shell/utilities/Yielders.h"

namespace Zelkova {

using namespace engine;

namespace {

constexpr float MaxElevation = 10.0f;
constexpr float OnTargetDegrees = 0.1f;
/// Shots closer together than this stray alike.
constexpr float BurstSeconds = 1.0f;

/// -1..1.
float SignedNoise(Vec2 at) {
    return 2.0f * Clamp01(Noise(at.x, at.y)) - 1.0f;
}

} // namespace

void Gun::Describe(TypeBuilder<Gun>& type) {
    type.Extends<VehicleComponent>()
        .Setting("_loadTime", &Gun::_loadTime)
        .Setting("_muzzle", &Gun::_muzzle)
        .Setting("_shootEffects", &Gun::_shootEffects)
        .Setting("_recoilForce", &Gun::_recoilForce)
        .Setting("_shootEffectsDuration", &Gun::_shootEffectsDuration)
        .Setting("_projectileTemplate", &Gun::_projectileTemplate)
        .Setting("_projectileTemplateHE", &Gun::_projectileTemplateHE)
        .Setting("_projectileTemplateHEAT", &Gun::_projectileTemplateHEAT)
        .Setting("_spread", &Gun::_spread)
        .Setting("_debug", &Gun::_debug)
        .Setting("_minRange", &Gun::_minRange)
        .Setting("_maxRange", &Gun::_maxRange)
        .Setting("_maxElevateRate", &Gun::_maxElevateRate)
        .Setting("_shootAnimationTrigger", &Gun::_shootAnimationTrigger)
        .Setting("_shootAnimationTimeOffset", &Gun::_shootAnimationTimeOffset)
        .Setting("_initialLoadedMunition", &Gun::_initialLoadedMunition);
}

float Gun::RangedIn(float accuracyBonus) {
    // Smaller means tighter, as ShootAsync multiplies the spread by it. Fed its own result from 1,
    // it gives 0.7, then 0.49, and then stays at 0.4.
    return std::clamp(accuracyBonus * 0.7f, 0.4f, 1.0f);
}

void Gun::OnFirstFrame() {
    VehicleComponent::OnFirstFrame();
    SetLoadedMunition(_initialLoadedMunition);
    _audioSource = Find<AudioSource>();
    _rigidBody = FindAbove<Rigidbody>();
    _turret = FindAbove<Turret>();
    RedrawNoise();
}

void Gun::OnFrame() {
    if (_maxElevateRate <= 0.0f || !_turret || !IsOwnedByLocalClient()) return;
    Vec3 angles = Object().LocalEuler();
    if (std::abs(DeltaAngle(angles.x, _desiredAngle)) <= OnTargetDegrees) return;
    angles.x = MoveTowardsAngle(angles.x, _desiredAngle, _maxElevateRate * Time::Delta());
    Object().SetLocalEuler(angles);
}

void Gun::SetLoadedMunition(MunitionType munitionType) {
    _loadedMunition = munitionType;
    OnLoadedMunitionChanged.Raise();
}

const TemplatePtr& Gun::GetProjectileTemplate(MunitionType munitionType) const {
    // Heat or He without a template of its own falls back to the plain one, as the remaining types
    // do.
    if (munitionType == MunitionType::Heat && _projectileTemplateHEAT)
        return _projectileTemplateHEAT;
    if (munitionType == MunitionType::He && _projectileTemplateHE) return _projectileTemplateHE;
    return _projectileTemplate;
}

void Gun::ElevateTo(Vec3 targetPos) {
    if (!_turret) return;
    const SceneObject& turret = _turret->Object();
    const Vec3 local = turret.DirectionToLocal(targetPos - turret.Position());
    // A positive pitch points down, hence the minus: a target 10 ahead and 1 above the turret
    // gives about -5.7 degrees. Steeper ones stop at 10 either way.
    _desiredAngle =
        std::clamp(-std::atan2(local.y, local.z) * RadToDeg, -MaxElevation, MaxElevation);
}

RoutineHandle Gun::Shoot(Vec3 targetPos, float accuracyBonus) {
    return StartRoutine(ShootAsync(targetPos, accuracyBonus));
}

Routine Gun::ShootAsync(Vec3 targetPos, float accuracyBonus) {
    AnnounceShot();
    if (!_shootAnimationTrigger.empty()) co_await Yielders::WaitSeconds(_shootAnimationTimeOffset);

    // Read after the animation delay, so a munition changed during it is the one fired. It must be
    // copied before the next line sets None.
    const MunitionType munitionType = _loadedMunition;
    SetLoadedMunition(MunitionType::None);
    Flash();
    Recoil();

    const Vec3 origin = Muzzle().Position();
    const Vec3 direction = Scatter(Normalized(targetPos - origin), _spread * accuracyBonus);
    WalkNoise();
    const Shot shot{munitionType, origin, direction, _nextProjectileId++};
    if (Launch(shot, true) && IsOwnedByLocalClient()) Report(shot);
    _desiredAngle = 0.0f;
}

void Gun::AnnounceShot() {
    PlaySound(_audioSource);
    if (_shootAnimationTrigger.empty()) return;
    if (auto* const animator = FindAbove<Animator>()) animator->SetTrigger(_shootAnimationTrigger);
}

void Gun::Flash() {
    // A stowed weapon can run no routine, and would flash when it is next taken out.
    if (!Object().IsActiveInHierarchy()) return;
    SetShootEffectsActive(true);
    // With no duration the effects stay on until something else turns them off, as AutonomousGun
    // does after a burst.
    if (_shootEffectsDuration > 0.0f) StartRoutine(DisableShootEffectsDeferred());
}

void Gun::SetShootEffectsActive(bool active) {
    SetAllActive(_shootEffects, active);
}

Routine Gun::DisableShootEffectsDeferred() {
    co_await Seconds(_shootEffectsDuration);
    SetShootEffectsActive(false);
}

void Gun::Recoil() {
    if (_recoilForce <= 0.0f || !_rigidBody) return;
    _rigidBody->AddImpulse(-Object().Forward() * _recoilForce, Object().Position());
}

/// Along the world's x and y, whichever way the gun points.
Vec3 Gun::Scatter(Vec3 direction, float spread) const {
    const Vec3 stray{SignedNoise(_spreadPerlinXCoordinate), SignedNoise(_spreadPerlinYCoordinate),
                     0.0f};
    // With a spread of 0.01 and full stray on one axis, a shot at right angles to that axis goes
    // off by about 0.6 degrees.
    return Normalized(direction + stray * spread);
}

void Gun::WalkNoise() {
    const float previous = std::exchange(_previousShotTime, Time::Now());
    if (previous <= 0.0f) return;

    const float elapsed = Time::Now() - previous;
    if (elapsed > BurstSeconds) {
        RedrawNoise();
    } else {
        // Noise changes smoothly, so a small step gives a similar stray: 0.3 seconds after the
        // last shot both points move by 0.3. After a pause longer than BurstSeconds they are drawn
        // anew instead.
        _spreadPerlinXCoordinate.x += elapsed;
        _spreadPerlinYCoordinate.x += elapsed;
    }
}

void Gun::RedrawNoise() {
    _spreadPerlinXCoordinate = Vec2{Random().Value(), Random().Value()};
    _spreadPerlinYCoordinate = Vec2{Random().Value(), Random().Value()};
}

Projectile* Gun::Launch(const Shot& shot, bool isOwned) {
    const TemplatePtr& projectileTemplate = GetProjectileTemplate(shot.munitionType);
    if (!projectileTemplate) return nullptr;

    ObjectInstancePool& pool = ObjectInstancePool::GetPool(projectileTemplate);
    auto& projectile = pool.Get().FindOrAdd<Projectile>();
    // A pooled projectile may still carry the pose, id and ownership of an earlier flight, so all
    // are set again before Shoot.
    projectile.Object().SetPose(shot.origin, LookRotation(shot.direction));
    projectile.SetIsDebug(_debug);
    projectile.SetNetworkId(shot.id);
    projectile.SetIsOwnedByLocalClient(isOwned);
    projectile.Shoot(this, pool);
    return &projectile;
}

void Gun::Report(const Shot& shot) const {
    NetworkEntity::Send<ShootNetworkMessage>(*this, [&](ShootNetworkMessage& message) {
        message.GunId = NetworkId();
        message.MunitionType = shot.munitionType;
        message.MuzzlePosition = shot.origin;
        // The direction is sent after scattering, so the receiver needs no noise of its own.
        message.Direction = shot.direction;
        message.ProjectileId = shot.id;
    });
}

void Gun::HandleNetworkMessage(const ShootNetworkMessage& message) {
    // A position that is not finite drops the message before any sound, flash or projectile.
    if (!IsFinite(message.MuzzlePosition)) return;
    AnnounceShot();
    Flash();
    const Shot shot{message.MunitionType, message.MuzzlePosition, message.Direction,
                    message.ProjectileId};
    if (Projectile* const projectile = Launch(shot, false)) {
        // The flight number is kept with the pointer because the pool may hand the same projectile
        // to a later shot.
        _projectilesByNetworkId[shot.id] = {projectile, projectile->FlightNumber()};
    }
}

void Gun::HandleNetworkMessage(const ImpactNetworkMessage& message) {
    // Extracting removes the entry, so a second impact with the same id is ignored. An unknown id
    // is ignored as well.
    const auto entry = _projectilesByNetworkId.extract(message.ProjectileId);
    if (!entry) return;
    const auto& [projectile, flight] = entry.mapped();
    if (projectile && projectile->FlightNumber() == flight && projectile->IsInFlight()) {
        projectile->HandleNetworkMessage(message);
    }
}

} // namespace Zelkova
