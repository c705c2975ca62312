#pragma once

#include "game/battle/units/ITarget.h"
#include "game/battle/vehicles/VehicleComponent.h"

namespace engine {
class Rigidbody;
}

namespace Zelkova {

class Commander;
class Gun;
class Raycaster;
class Turret;
struct EngageTargetMessage;

/// Lays and fires a vehicle's main gun, one shot for each engagement. He shoots better at a target
/// that stays put and worse on the move. A gun that `_gun` names has no range limits for him; one
/// that he finds for himself has its own.
class Gunner : public CrewMember {
public:
    static void Describe(engine::TypeBuilder<Gunner>& type);

    /// None breaks off the engagement. A target out of range is refused.
    void EngageTarget(ITarget* targetObject);
    ITarget* EngagedTarget() const { return _engagedTarget; }
    /// Whether the muzzle sees the target's centre, or else its top. He will aim at what it sees.
    bool HasLineOfFire(const ITarget& target);

private:
    void OnFirstFrame() override;
    void OnFrame() override;

    void HandleEngageTarget(const EngageTargetMessage& message);
    void HandleCenterTurret();

    void TakeOver(Gun* gun);
    void LogRefusal() const;
    void DebugLog(std::string_view line) const;
    bool IsInRange(const ITarget& target) const;
    bool CanFight() const;
    float Speed() const;

    engine::Routine Fire(engine::Ref<ITarget> target);
    /// Ends the engagement when the target goes out of sight.
    engine::Routine Aim(engine::Ref<ITarget> target);
    float PrepareSpreadFactor();
    void EndEngagement(bool fired);

    engine::Ref<Turret> _turret;
    float _aimTime = 2.0f;
    engine::Ref<Gun> _gun;
    bool _ceaseFire = false;
    engine::Ref<engine::AudioSource> _voiceAudioSource;
    ClipPtr _identifiedClip;
    ClipPtr _onTheWayClip;
    ClipPtr _lostClip;

    engine::RoutineHandle _fireRoutine;
    engine::Ref<ITarget> _engagedTarget;
    engine::Ref<engine::Rigidbody> _rigidBody;
    engine::Vec3 _previousShotTargetPos{};
    engine::Vec3 _previousShotTargetOrigin{};
    float _accuracyBonus = 1.0f;
    engine::Vec3 _aimPos{};
    engine::Ref<Commander> _commander;
    float _minRangeSqr = 0.0f;
    float _maxRangeSqr = 0.0f;
    engine::Ref<Raycaster> _raycaster;
};

} // namespace Zelkova
