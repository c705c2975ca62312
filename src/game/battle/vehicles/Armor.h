#pragma once

#include "engine/scene/Component.h"

namespace Zelkova {

class Projectile;
class Unit;
class Vehicle;
class VehicleComponent;

/// The armour of the collider on its object, with a thickness for each face in the object's own
/// axes. It decides what a penetration does to the unit behind it.
class Armor : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<Armor>& type);

    float EffectiveThicknessFront() const { return _effectiveThicknessFront; }
    float EffectiveThicknessSides() const { return _effectiveThicknessSides; }
    float EffectiveThicknessRear() const { return _effectiveThicknessRear; }
    float EffectiveThicknessTop() const { return _effectiveThicknessTop; }
    bool IsDebug() const { return _debug; }

    /// How much armour a shot along `direction` must cross where the surface has that normal.
    /// Infinite for a graze.
    float ComputeEffectiveThickness(engine::Vec3 normal, engine::Vec3 direction) const;
    /// Either sets the vehicle on fire or lets the projectile try for each of its parts.
    void HandlePenetration(const Projectile& projectile);

private:
    struct Face {
        const char* name;
        float thickness;
    };

    void OnFirstFrame() override;

    Face FaceWithNormal(engine::Vec3 normal) const;
    float FireChanceBonus() const;
    bool TryToIgnite(const Projectile& projectile);
    void HitComponents(const Projectile& projectile);

    float _effectiveThicknessFront = 0.0f;
    float _effectiveThicknessSides = 0.0f;
    float _effectiveThicknessRear = 0.0f;
    float _effectiveThicknessTop = 0.0f;
    bool _debug = false;

    engine::Ref<Vehicle> _vehicle;
    engine::Ref<Unit> _unit;
    std::vector<engine::Ref<VehicleComponent>> _allVehicleComponents;
    int _numPenetrations = 0;
};

} // namespace Zelkova
