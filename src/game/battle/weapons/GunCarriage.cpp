/*
 * Runs a towed gun that picks its own targets, turns to face them and fires. A routine looks for a
 * target every few seconds and starts the reload that suits it, while the frame update turns the
 * carriage and fires once it faces the target with a round loaded. The two share the current
 * target and the accuracy bonus. Losing the last of the crew or the breach ends in the same
 * knock-out.
 */
#include "game/battle/weapons/GunCarriage.h"

#include "engine/core/Random.h"
#include "engine/render/assets/Material.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/scene/Services.h"
#include "engine/scene/reflection/TypeBuilder.h"
#include "game/battle/units/Soldier.h"
#include "game/battle/units/Unit.h"
#include "game/battle/units/UnitManifest.h"
#include "game/battle/weapons/Gun.h"
#include "game/shell/terrain/TerrainUtils.h"

namespace Zelkova {

using namespace engine;

namespace {

/// The sideways share of the direction to a target that is ahead: about 2.9 degrees.
constexpr float AheadThreshold = 0.05f;

} // namespace

void GunCarriage::Describe(TypeBuilder<GunCarriage>& type) {
    type.Setting("_crew", &GunCarriage::_crew)
        .Setting("_maxTraverseRate", &GunCarriage::_maxTraverseRate)
        .Setting("_reloadTime", &GunCarriage::_reloadTime)
        .Setting("_koMaterial", &GunCarriage::_koMaterial)
        .Setting("_koRenderers", &GunCarriage::_koRenderers)
        .Setting("_isOnTerrain", &GunCarriage::_isOnTerrain);
}

// The gun and the unit must be found before the routine starts, because its loop condition needs
// both.
void GunCarriage::OnFirstFrame() {
    _gun = FindBelow<Gun>();
    _unit = Find<Unit>();
    for (Soldier* const soldier : Existing(_crew)) {
        ++_numCrew;
        soldier->OnDied.Add(this, &GunCarriage::HandleCrewDied);
    }
    if (_isOnTerrain) TerrainUtils::OrientOnTerrain(Object());
    StartRoutine(AquireTarget());
}

void GunCarriage::OnFrame() {
    if (!_currentTarget || !CanFight()) return;

    const Vec3 direction =
        Normalized(Flat(_currentTarget->AimCenter().Position() - _unit->AimHigh().Position()));
    const Vec3 local = Object().DirectionToLocal(direction);
    // A target directly behind also has almost no sideways share, so the sign of z is needed to
    // tell it from one ahead.
    if (std::abs(local.x) > AheadThreshold || local.z < 0.0f) {
        // The step ends at the angle that is left, so the carriage does not swing past: with 2
        // left and 3 allowed it turns 2.
        const float step =
            std::min(Angle(Object().Forward(), direction), _maxTraverseRate * Time::Delta());
        Object().Rotate(Axis::Up * Sign(local.x) * step);
    } else if (_gun->LoadedMunition() != MunitionType::None && !_shot.IsRunning()) {
        Shoot();
    }
}

bool GunCarriage::CanFight() const {
    return _isAlive && IsActiveAndEnabled() && _gun && _unit && !_unit->IsKnockedOut() &&
           _unit->IsOwnedByLocalClient();
}

Unit* GunCarriage::FindTarget() const {
    const auto* const manifest = Services::Find<UnitManifest>();
    if (!manifest) return nullptr;
    const int enemy = _unit->EnemyForceIndex();
    const Vec3 eye = _unit->AimHigh().Position();
    Unit* const vehicle = manifest->GetClosestInLineOfSight(enemy, eye, true).unit;
    return vehicle ? vehicle : manifest->GetClosestInLineOfSight(enemy, eye).unit;
}

Routine GunCarriage::AquireTarget() {
    while (CanFight()) {
        co_await Seconds(Random().Range(1.0f, 3.0f));
        if (!CanFight()) co_return;

        Unit* const closest = FindTarget();
        // Shots at one target build on each other through RangedIn, so a new target starts again
        // from 1.
        if (closest != _currentTarget) _accuracyBonus = 1.0f;
        _currentTarget = closest;
        if (!_reload.IsRunning()) _reload = StartRoutine(Reload());
    }
}

Routine GunCarriage::Reload() {
    const bool expectsTank =
        !_currentTarget || _currentTarget->Classification() == TargetClassification::Tank;
    const MunitionType munitionType = expectsTank ? MunitionType::Ap : MunitionType::He;
    if (_gun->LoadedMunition() == munitionType) co_return;
    // The old round stays loaded during the wait and can still be fired. The munition was chosen
    // before the wait, so a change of target meanwhile has to be met by a later reload.
    co_await Seconds(_reloadTime * Random().Range(0.9f, 1.1f));
    if (_gun) _gun->SetLoadedMunition(munitionType);
}

void GunCarriage::Shoot() {
    if (!_gun || !_currentTarget) return;
    _shot = _gun->Shoot(_currentTarget->AimCenter().Position(), _accuracyBonus);
    _accuracyBonus = Gun::RangedIn(_accuracyBonus);
}

void GunCarriage::HandleCrewDied() {
    if (--_numCrew == 0) SetIsAlive(false);
}

void GunCarriage::SetIsAlive(bool isAlive) {
    // Knocking out the crew and the parts can lead back here through HandleCrewDied and the
    // breach. The flag is already false by then, so KnockOut is not entered again.
    if (std::exchange(_isAlive, isAlive) && !isAlive) KnockOut();
}

void GunCarriage::KnockOut() {
    if (_unit) _unit->LeaveManifest();
    for (VehicleComponent* const part : FindAllBelow<VehicleComponent>()) {
        part->TakeDamage(2.0f * part->Health());
    }
    for (Soldier* const soldier : Existing(_crew)) {
        soldier->SetIsAlive(false);
    }
    if (_unit) _unit->SetVisiblyKnockedOut();
    for (MeshRenderer* const renderer : Existing(_koRenderers)) {
        renderer->SetMaterial(_koMaterial);
    }
}

void GunCarriageBreach::Die() {
    VehicleComponent::Die();
    if (auto* const carriage = FindAbove<GunCarriage>()) carriage->SetIsAlive(false);
}

} // namespace Zelkova
