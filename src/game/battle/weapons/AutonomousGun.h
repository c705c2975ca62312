#pragma once

#include "game/battle/weapons/Gun.h"

namespace Zelkova {

/// A gun without a crew, such as a hull machine gun or a soldier's rifle. It fires bursts at the
/// nearest enemy within an arc around its parent's forward direction.
class AutonomousGun : public Gun {
public:
    static void Describe(engine::TypeBuilder<AutonomousGun>& type);

private:
    void OnFirstFrame() override;
    void OnActivated() override;

    void StartFighting();
    bool CanFight() const;
    bool IsSteadyEnough() const;
    Unit* FindTarget() const;
    engine::Routine AquireTarget();
    engine::Routine FireOnTarget();
    engine::Routine FireBurst();

    float _fireArcDegrees = 0.0f;
    float _aimTime = 2.0f;
    MunitionType _munitionType = MunitionType::Ap;
    float _burstLength = 1.0f;
    bool _canFireWhileMoving = true;
    bool _firesOnArmor = true;
    float _targetAcquisitionSeconds = 2.0f;

    engine::Ref<engine::SceneObject> _mount;
    engine::Ref<Unit> _currentTarget;
};

} // namespace Zelkova
