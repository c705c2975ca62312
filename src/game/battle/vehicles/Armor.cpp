/*
 * Works out how much armour a shot meets and what happens once it gets through. The surface normal
 * selects a face, whose thickness is then stretched by the angle of impact. A penetration first
 * gets a chance to set the vehicle on fire, and only if that fails is the projectile offered to
 * the unit's components. Each penetration is counted, and the count raises the chance of fire for
 * later ones.
 */
#include "game/battle/vehicles/Armor.h"

#include "engine/core/Log.h"
#include "engine/scene/reflection/TypeBuilder.h"
#include "game/battle/units/Unit.h"
#include "game/battle/vehicles/Vehicle.h"
#include "game/battle/vehicles/VehicleComponent.h"
#include "game/battle/weapons/Projectile.h"
#include "game/scenario/ScenarioState.h"
#include "game/shell/utilities/Extensions.h"

namespace Zelkova {

using namespace engine;

namespace {

/// The cosine of 25.8 degrees: how near to an axis a normal must be to count as that face.
constexpr float FaceCone = 0.9f;
/// Weaker projectiles never start a fire.
constexpr float MinIncendiaryPower = 0.4f;
constexpr float FireChancePerPower = 0.5f;
constexpr float FireChancePerHole = 0.07f;

std::string ToText(Vec3 vector) {
    return fmt::format("({:.2f}, {:.2f}, {:.2f})", vector.x, vector.y, vector.z);
}

} // namespace

void Armor::Describe(TypeBuilder<Armor>& type) {
    type.Setting("_effectiveThicknessFront", &Armor::_effectiveThicknessFront)
        .Setting("_effectiveThicknessSides", &Armor::_effectiveThicknessSides)
        .Setting("_effectiveThicknessRear", &Armor::_effectiveThicknessRear)
        .Setting("_effectiveThicknessTop", &Armor::_effectiveThicknessTop)
        .Setting("_debug", &Armor::_debug);
}

void Armor::OnFirstFrame() {
    _vehicle = FindAbove<Vehicle>();
    _unit = FindAbove<Unit>();
    // Searched from the unit, not from this object, so components elsewhere on the vehicle can be
    // hit through this armour. Without a unit the list stays empty and HitComponents does nothing.
    if (_unit) _allVehicleComponents = RefsTo(_unit->FindAllBelow<VehicleComponent>());
    if (_debug) Log::Info("BALLISTICS: Armor in debug");
}

Armor::Face Armor::FaceWithNormal(Vec3 normal) const {
    const Vec3 local = Object().DirectionToLocal(normal);
    // Two components of a unit normal cannot both exceed 0.9, so the order of these tests does not
    // matter. Whatever passes none of them counts as sides: the underside, and also a plate tilted
    // halfway between front and top, with about 0.71 on both axes.
    if (local.y > FaceCone) return {"top", _effectiveThicknessTop};
    if (local.z > FaceCone) return {"front", _effectiveThicknessFront};
    if (local.z < -FaceCone) return {"rear", _effectiveThicknessRear};
    return {"sides", _effectiveThicknessSides};
}

float Armor::ComputeEffectiveThickness(Vec3 normal, Vec3 direction) const {
    const Face face = FaceWithNormal(normal);
    const float angle = Angle(normal, -direction);
    // The angle is 0 for a head-on hit. At 60 degrees the cosine is 0.5, so a thickness of 100
    // becomes 200. From 90 degrees on, the cosine would give a division by zero or a negative
    // thickness.
    const float thickness = angle < 90.0f ? face.thickness / std::cos(angle * DegToRad) : Infinity;
    if (_debug) {
        Log::Info("BALLISTICS: Armor hit normal {} transform forward {}", ToText(normal),
                  ToText(Object().Forward()));
        Log::Info("BALLISTICS: Hit {}", face.name);
        Log::Info("BALLISTICS: penAngle = {}", angle);
        Log::Info("BALLISTICS: effective thickness = {}", thickness);
    }
    return thickness;
}

void Armor::HandlePenetration(const Projectile& projectile) {
    if (!TryToIgnite(projectile)) HitComponents(projectile);
    // Counted last, so a hole does not add to the chance of the shot that made it.
    ++_numPenetrations;
}

/// In solo play each hole in an enemy makes its end likelier.
float Armor::FireChanceBonus() const {
    const Unit* const player = Unit::DevicePlayerUnit();
    // If either the unit or the player is missing, the unit does not count as friendly and the
    // bonus applies in solo play.
    const bool isFriendly = _unit && player && _unit->ForceIndex() == player->ForceIndex();
    if (isFriendly || ScenarioState::IsMultiplayer()) return 0.0f;
    return FireChancePerHole * static_cast<float>(_numPenetrations);
}

bool Armor::TryToIgnite(const Projectile& projectile) {
    // Comes before the bonus, so no number of earlier holes lets a weak projectile start a fire.
    if (projectile.DamagePower() < MinIncendiaryPower) return false;
    const float draw = Random().Value();
    // A power of 0.8 after two earlier holes in an enemy in solo play gives 0.5 * 0.8 + 0.07 * 2 =
    // 0.54 as the highest draw that still ignites.
    if (!_vehicle || draw > FireChanceBonus() + FireChancePerPower * projectile.DamagePower())
        return false;
    _vehicle->Burn();
    return true;
}

void Armor::HitComponents(const Projectile& projectile) {
    // For the player the first component to succumb ends the loop, so a fixed order would favour
    // the same parts at every hit. Other units have all their components tried.
    ListExtensions::Shuffle(_allVehicleComponents);
    for (VehicleComponent* const component : _allVehicleComponents) {
        // The player loses at most one component to a hit.
        if (component && component->HandlePenetration(projectile) && _unit->IsDevicePlayer())
            return;
    }
}

} // namespace Zelkova
