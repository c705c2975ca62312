#pragma once

#include "engine/scene/Component.h"
#include "game/battle/Common.h"

namespace Zelkova {

/// A fighter that dives at a point, pulls up in a left turn and flies off. It harms nothing.
class Airplane : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<Airplane>& type);

    engine::Vec3 Target() const { return _target; }
    void SetTarget(engine::Vec3 target) { _target = target; }
    /// Only the leader of a sortie makes any sound.
    bool IsLeader() const { return _isLeader; }
    void SetIsLeader(bool isLeader) { _isLeader = isLeader; }

    /// It must be headed for its target. It deactivates its object when it has left.
    void Strafe();

private:
    void Advance();
    engine::Routine Fly();
    engine::Routine BreakAway();
    engine::Routine PlayEngineSounds();
    engine::Routine PlayRunSound();
    engine::Routine PlayExitSound();
    engine::Routine PlayMachineGuns();

    float _strafingRunSpeed = 80.0f;
    /// On a child object, which stays behind in the air during the run.
    engine::Ref<engine::AudioSource> _strafingRunSound;
    engine::Ref<engine::AudioSource> _exitSound;
    engine::Ref<engine::AudioSource> _strafeMgSound;

    engine::Vec3 _target{};
    bool _isLeader = false;
};

} // namespace Zelkova
