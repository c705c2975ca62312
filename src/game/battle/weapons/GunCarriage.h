#pragma once

#include "game/battle/vehicles/VehicleComponent.h"

namespace engine {
struct Material;
class MeshRenderer;
} // namespace engine

namespace Zelkova {

class Gun;
class Soldier;

/// The body of a towed gun. It turns as a whole toward the nearest enemy in sight, vehicles first,
/// and fights until its crew is dead or its breach destroyed.
class GunCarriage : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<GunCarriage>& type);

    bool IsAlive() const { return _isAlive; }
    /// False knocks it out with its crew. True revives nothing.
    void SetIsAlive(bool isAlive);
    /// Fires at the current target.
    void Shoot();

private:
    void OnFirstFrame() override;
    void OnFrame() override;

    bool CanFight() const;
    Unit* FindTarget() const;
    engine::Routine AquireTarget();
    engine::Routine Reload();
    void HandleCrewDied();
    void KnockOut();

    std::vector<engine::Ref<Soldier>> _crew;
    float _maxTraverseRate = 0.0f;
    float _reloadTime = 0.0f;
    std::shared_ptr<const engine::Material> _koMaterial;
    std::vector<engine::Ref<engine::MeshRenderer>> _koRenderers;
    bool _isOnTerrain = true;

    int _numCrew = 0;
    bool _isAlive = true;
    engine::Ref<Unit> _unit;
    engine::Ref<Unit> _currentTarget;
    engine::Ref<Gun> _gun;
    float _accuracyBonus = 1.0f;
    engine::RoutineHandle _reload;
    engine::RoutineHandle _shot;
};

/// The part of a towed gun whose loss destroys it.
class GunCarriageBreach : public VehicleComponent {
private:
    void Die() override;
};

} // namespace Zelkova
