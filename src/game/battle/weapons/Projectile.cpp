/*
 * Moves a pooled projectile frame by frame, decides what it hits and carries out the result. Shoot
 * resets the state that a flight changes; from then on the owning client casts a ray over each
 * coming step, and either moves on or ends in Impact. Impact shows the effect, schedules the
 * return to the pool and, for the owner, reports the hit and applies the blast. A copy that is not
 * owned tests nothing: it flies until a message calls Impact or its lifetime runs out.
 */
#include "game/battle/weapons/Projectile.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/render/components/TrailRenderer.h"
#include "engine/scene/Services.h"
#include "engine/scene/reflection/TypeBuilder.h"
#include "game/battle/units/Soldier.h"
#include "game/battle/units/Unit.h"
#include "game/battle/vehicles/Armor.h"
#include "game/battle/weapons/Gun.h"
#include "game/battle/weapons/ZipByManager.h"
#include "game/net/sync/NetworkEntity.h"
#include "game/scenario/ScenarioState.h"
#include "game/shell/LayerManager.h"
#include "game/shell/terrain/TerrainUtils.h"
#include "game/shell/utilities/ObjectInstancePool.h"
#include "game/shell/utilities/Yielders.h"

namespace Zelkova {

using namespace engine;
using namespace LayerManager;

namespace {

constexpr LayerMask BlastStoppers = LayerTerrainMask | LayerUnitsMask | LayerBuildingsMask;
// Water stops a shell in flight but gives no cover from a blast.
constexpr LayerMask FlightStoppers = BlastStoppers | LayerWaterMask;

/// From the launch, effects included.
constexpr float LifeSeconds = 10.0f;
constexpr float ImpactSeconds = 4.0f;
constexpr float ExplosionSeconds = 20.0f;
constexpr float ZipByDistance = 8.0f;
/// Craters are dug only this near to the player.
constexpr float CraterDistance = 200.0f;

constexpr float RicochetSpeedShare = 0.7f;
constexpr float RicochetPenetrationShare = 0.25f;

/// Even at the very edge of a blast.
constexpr float MinBlastChance = 0.2f;
constexpr float FortifiedBlastFactor = 4.0f;
/// The blast starts this far short of the surface that was hit, so that it is not behind it.
constexpr float BlastStandOff = 0.2f;
constexpr float CrewChestHeight = 0.8f;

} // namespace

void Projectile::Describe(TypeBuilder<Projectile>& type) {
    type.Setting("_zipBy", &Projectile::_zipBy)
        .Setting("_speed", &Projectile::_speed)
        .Setting("_metalImpactEffect", &Projectile::_metalImpactEffect)
        .Setting("_penetrateArmorEffect", &Projectile::_penetrateArmorEffect)
        .Setting("_terrainImpactEffect", &Projectile::_terrainImpactEffect)
        .Setting("_waterImpactEffect", &Projectile::_waterImpactEffect)
        .Setting("_fleshImpactEffect", &Projectile::_fleshImpactEffect)
        .Setting("_woodImpactEffect", &Projectile::_woodImpactEffect)
        .Setting("_ricochetSound", &Projectile::_ricochetSound)
        .Setting("_penetration", &Projectile::_penetration)
        .Setting("_penetrationDecay", &Projectile::_penetrationDecay)
        .Setting("_damagePower", &Projectile::_damagePower)
        .Setting("_canRicochet", &Projectile::_canRicochet)
        .Setting("_explosionRadius", &Projectile::_explosionRadius)
        .Setting("_craterRadius", &Projectile::_craterRadius)
        .Setting("_meshRenderer", &Projectile::_meshRenderer);
}

void Projectile::OnCreated() {
    // Ricochets and decay change the live speed and penetration, so the configured values are kept
    // for Shoot to restore at the next launch.
    _origSpeed = _speed;
    _origPenetration = _penetration;
    _trailRenderer = Find<TrailRenderer>();
}

void Projectile::Shoot(Gun* source, ObjectInstancePool& pool) {
    Object().SetActive(true);
    ++_flightNumber;
    _pool = &pool;
    _speed = _origSpeed;
    _penetration = _origPenetration;
    _hasImpacted = false;
    _expireTime = Time::Now() + LifeSeconds;
    if (_trailRenderer) _trailRenderer->Clear();
    if (_meshRenderer) _meshRenderer->SetEnabled(true);

    const Unit* const shooter = source ? source->GetUnit() : nullptr;
    _sourceGun = source;
    // The side is copied now, so hits can be judged even if the gun is gone later. Without a
    // shooter it stays empty and equals no unit's side, so no unit is passed through as friendly.
    _forceIndex = shooter ? std::optional(shooter->ForceIndex()) : std::nullopt;

    const bool isPlayerShot = shooter && shooter->IsDevicePlayer();
    _mainCameraTransform = _zipBy && !isPlayerShot ? MainCameraObject() : nullptr;
    _willZipBy = false;
    // Infinity keeps the first frame from counting as receding.
    _closestDistToCamera = Infinity;

    ScenarioState::SetShotsFired(true);
    OnAnyLaunched.Raise(this);
}

void Projectile::OnFrame() {
    if (Time::Now() > _expireTime) {
        ReturnToPool();
        return;
    }
    if (_hasImpacted || (_isOwnedByLocalClient && StopsAtObstacle())) return;
    Advance();
    ListenForZipBy();
}

bool Projectile::StopsAtObstacle() {
    // The ray is as long as the step that Advance takes, so a thin obstacle between two frames is
    // not skipped: at 300 metres per second and a frame of 0.02 seconds both are 6 metres.
    const auto hit = Physics::Raycast(Object().Position(), Object().Forward(),
                                      _speed * Time::Delta(), FlightStoppers);
    if (!hit) return false;

    // A ricochet only turns and slows it, and this frame's step goes on along the new course.
    const std::optional<ImpactType> impactType = Strike(*hit);
    if (impactType) Impact(*impactType, hit->point);
    return impactType.has_value();
}

void Projectile::Advance() {
    const float distance = _speed * Time::Delta();
    Object().SetPosition(Object().Position() + Object().Forward() * distance);
    // This is not held at zero. A decay of 0.05 over a step of 6 metres takes off 0.3.
    if (_isOwnedByLocalClient && _penetrationDecay > 0.0f)
        _penetration -= distance * _penetrationDecay;
}

void Projectile::ListenForZipBy() {
    if (!_mainCameraTransform) return;
    const float sqrDistance = SqrDistance(_mainCameraTransform->Position(), Object().Position());
    if (sqrDistance <= Square(ZipByDistance)) _willZipBy = true;

    // The exchange stores the distance every time, so the comparison is with the frame before. At
    // 12, 7, 5 and 6 metres the second frame marks the pass as near and the fourth plays the
    // sound, just after the closest point.
    const bool isReceding = sqrDistance > std::exchange(_closestDistToCamera, sqrDistance);
    if (!_willZipBy || !isReceding) return;
    _mainCameraTransform = nullptr;
    if (auto* const manager = Services::Find<ZipByManager>()) manager->PlayZipBy(*this);
}

std::optional<ImpactType> Projectile::Strike(const RaycastHit& hit) {
    // A hit without a collider counts as terrain.
    switch (hit.collider ? hit.collider->Object().Layer() : LayerTerrain) {
    case LayerWater: return ImpactType::Water;
    case LayerBuildings: return ImpactType::Wood;
    case LayerUnits: return StrikeUnit(hit);
    default: return ImpactType::Terrain;
    }
}

std::optional<ImpactType> Projectile::StrikeUnit(const RaycastHit& hit) {
    if (const Unit* const unit = hit.collider->FindAbove<Unit>()) {
        // No result means that the flight goes on, so a shot passes through units of its own side.
        if (unit->ForceIndex() == _forceIndex) return std::nullopt;
        // Noted before the armour is tested, so a shot that bounces off counts too.
        if (unit->IsDevicePlayer()) _mostRecentHitDevicePlayer = this;
    }
    if (auto* const armor = hit.collider->Find<Armor>()) return StrikeArmor(*armor, hit.normal);

    if (auto* const soldier = hit.collider->Find<Soldier>()) {
        if (_isDebug) Log::Info("BALLISTICS: Splat!");
        soldier->SetIsAlive(false);
    }
    return ImpactType::Flesh;
}

std::optional<ImpactType> Projectile::StrikeArmor(Armor& armor, Vec3 normal) {
    const bool isLogged = _isDebug || armor.IsDebug();
    const float thickness = armor.ComputeEffectiveThickness(normal, Object().Forward());
    if (isLogged) {
        Log::Info("BALLISTICS: Hit effectiveThickness = {} penetration = {}", thickness,
                  _penetration);
    }

    // Equal values penetrate. The armour is handed the projectile while it still holds the
    // penetration it arrived with.
    if (thickness <= _penetration) {
        if (isLogged) Log::Info("BALLISTICS: Penetrate!");
        armor.HandlePenetration(*this);
        return ImpactType::PenetrateArmor;
    }
    if (!_canRicochet) return ImpactType::Metal;

    if (_isDebug) Log::Info("BALLISTICS: Pawwhhing!");
    PlaySound(_ricochetSound);
    Ricochet(normal);
    return std::nullopt;
}

void Projectile::Ricochet(Vec3 normal) {
    // A unit normal added to a random unit vector gives a direction that never points back into
    // the surface.
    Object().LookAlong(Random().OnUnitSphere() + normal);
    // The losses build up over several bounces: a speed of 300 becomes 210 and then 147, and a
    // penetration of 100 becomes 25 and then 6.25.
    _speed *= RicochetSpeedShare;
    _penetration *= RicochetPenetrationShare;
}

void Projectile::Impact(ImpactType impactType, Vec3 pos) {
    // From here on OnFrame neither moves nor tests the projectile and only watches for its expiry.
    // The position must be set before Blast, which measures from it.
    _hasImpacted = true;
    Object().SetPosition(pos);
    if (_isOwnedByLocalClient && _sourceGun) ReportImpact(impactType, pos);
    if (_meshRenderer) _meshRenderer->SetEnabled(false);

    const bool isExplosive = _explosionRadius > 0.0f;
    StartRoutine(ActivateImpactEffects(impactType, pos));
    StartRoutine(DeactivateLater(isExplosive ? ExplosionSeconds : ImpactSeconds));
    if (isExplosive && _isOwnedByLocalClient) Blast();
}

void Projectile::ReportImpact(ImpactType impactType, Vec3 pos) const {
    NetworkEntity::Send<ImpactNetworkMessage>(*_sourceGun, [&](ImpactNetworkMessage& message) {
        message.GunId = _sourceGun->NetworkId();
        message.ImpactType = impactType;
        message.ImpactPosition = pos;
        message.ProjectileId = _networkId;
    });
}

void Projectile::HandleNetworkMessage(const ImpactNetworkMessage& message) {
    Impact(message.ImpactType, message.ImpactPosition);
}

SceneObject* Projectile::EffectOf(ImpactType impactType) const {
    switch (impactType) {
    case ImpactType::Terrain: return _terrainImpactEffect;
    case ImpactType::Metal: return _metalImpactEffect;
    case ImpactType::Flesh: return _fleshImpactEffect;
    case ImpactType::Wood: return _woodImpactEffect;
    case ImpactType::PenetrateArmor:
        return _penetrateArmorEffect ? _penetrateArmorEffect : _metalImpactEffect;
    case ImpactType::Water: return _waterImpactEffect;
    }
    // The other client may send any byte.
    return nullptr;
}

Routine Projectile::ActivateImpactEffects(ImpactType impactType, Vec3 pos) {
    co_await NextFrame();
    const bool isOnGround = impactType == ImpactType::Terrain;
    if (SceneObject* const effect = EffectOf(impactType)) {
        if (isOnGround || impactType == ImpactType::Water) effect->LookAlong(Axis::Up);
        effect->SetActive(true);
    }

    // Craters depend on the local player and not on ownership, so each client decides for itself.
    // Without a player unit none is dug.
    const Unit* const player = Unit::DevicePlayerUnit();
    if (isOnGround && _craterRadius > 0.0f && player &&
        Distance(player->Object().Position(), pos) < CraterDistance) {
        TerrainUtils::DigCrater(pos, _craterRadius);
    }
}

Routine Projectile::DeactivateLater(float delay) {
    co_await Yielders::WaitSeconds(delay);
    ReturnToPool();
}

void Projectile::ReturnToPool() {
    // There is no pool before the first Shoot, and the object is then just switched off.
    if (_pool) _pool->Return(Object());
    // Deactivating an effect also clears its particles.
    for (SceneObject* const effect :
         {_metalImpactEffect, _penetrateArmorEffect, _terrainImpactEffect, _waterImpactEffect,
          _fleshImpactEffect, _woodImpactEffect}) {
        if (effect) effect->SetActive(false);
    }
    Object().SetActive(false);
}

void Projectile::Blast() const {
    // Sides are not compared, so a blast can kill the shooter's own men. The roll comes before the
    // rays of IsExposedToBlast, which are then cast only for soldiers who failed it.
    for (const Collider* const collider :
         Physics::OverlapSphere(Object().Position(), _explosionRadius, LayerUnitsMask)) {
        Soldier* const soldier = collider->FindAbove<Soldier>();
        if (!soldier || !soldier->IsAlive() || Random().Value() > BlastChance(*soldier)) continue;
        if (IsExposedToBlast(*soldier)) soldier->SetIsAlive(false);
    }
}

float Projectile::BlastChance(const Soldier& soldier) const {
    const float distance = Distance(soldier.Object().Position(), Object().Position());
    // The edge chance is added after the clamp, so the sum runs from 0.2 to 1.2. With a radius of
    // 10, a soldier 5 metres off gets 0.7, and within 2 metres it reaches 1. The radius must be
    // above zero, which Impact checks before it calls Blast.
    const float chance = Clamp01(1.0f - distance / _explosionRadius) + MinBlastChance;
    const Unit* const unit = soldier.FindAbove<Unit>();
    return unit && unit->IsFortified() ? chance * FortifiedBlastFactor : chance;
}

bool Projectile::IsExposedToBlast(const Soldier& soldier) const {
    const Vec3 origin = Object().Position() - Object().Forward() * BlastStandOff;
    const auto reaches = [&](Vec3 point) {
        // The first thing hit must be the soldier's own main collider, so another soldier or a
        // building in between gives cover. A ray that meets nothing counts as covered too.
        const auto hit = Physics::Raycast(origin, point - origin, _explosionRadius, BlastStoppers);
        return hit && hit->collider.Get() == soldier.MainCollider();
    };

    const Unit* const unit = soldier.GetUnit();
    if (!unit) return reaches(soldier.Object().Position() + Axis::Up * CrewChestHeight);
    // One clear line is enough: a soldier hidden at one aim point is still reached through the
    // other.
    return reaches(unit->AimCenter().Position()) || reaches(unit->AimHigh().Position());
}

} // namespace Zelkova
