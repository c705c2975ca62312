/*
 * Drops a set number of shells at random points of the object's collider. One routine takes the
 * rounds in turn: a wait, the incoming sound, then a shell from the template's pool, set above the
 * ground with its nose down.
 */
#include "game/battle/support/FireMission.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/scene/reflection/TypeBuilder.h"
#include "game/battle/weapons/Projectile.h"
#include "game/shell/utilities/ObjectInstancePool.h"
#include "game/shell/utilities/Yielders.h"

namespace Zelkova {

using namespace engine;

void FireMission::Describe(TypeBuilder<FireMission>& type) {
    type.Setting("_projectileTemplate", &FireMission::_projectileTemplate)
        .Setting("_startDelay", &FireMission::_startDelay)
        .Setting("_numRounds", &FireMission::_numRounds)
        .Setting("_separationTime", &FireMission::_separationTime)
        .Setting("_incomingSound", &FireMission::_incomingSound)
        .Setting("_incomingHeight", &FireMission::_incomingHeight);
}

void FireMission::OnFirstFrame() {
    if (_projectileTemplate) StartRoutine(Barrage());
}

Routine FireMission::Barrage() {
    co_await Yielders::WaitSeconds(_startDelay);
    for (float rounds = 0.0f; rounds < _numRounds; ++rounds) {
        // The sound's length comes on top of this wait: with a separation of 4 seconds and a sound
        // of 2, shells fall 5 to 7 seconds apart.
        co_await Yielders::WaitSeconds(_separationTime * Random().Range(0.75f, 1.25f));
        PlaySound(_incomingSound);
        // Without a sound the condition is false at once and the shell follows directly.
        co_await While([&] { return _incomingSound && _incomingSound->IsPlaying(); });

        if (const std::optional<Vec3> target = PickTarget()) {
            DropShell(*target);
        } else {
            Log::Error("Fire mission has no box collider or sphere collider!");
        }
    }
}

std::optional<Vec3> FireMission::PickTarget() const {
    // A box takes precedence if the object has both colliders. Its bounds lie along the world's
    // axes: a box of 10 by 10 turned by 45 degrees is shelled over about 14 by 14.
    if (const auto* const box = Find<BoxCollider>()) {
        const Bounds area = box->WorldBounds();
        return Vec3{Random().Range(area.min.x, area.max.x), 0.0f,
                    Random().Range(area.min.z, area.max.z)};
    }
    if (const auto* const sphere = Find<SphereCollider>()) {
        // Points in a ball, brought down to the ground, lie denser towards the middle than at the
        // rim.
        return sphere->WorldBounds().Center() + Random().InsideUnitSphere() * sphere->Radius();
    }
    return std::nullopt;
}

void FireMission::DropShell(Vec3 target) const {
    ObjectInstancePool& pool = ObjectInstancePool::GetPool(_projectileTemplate);
    auto& shell = pool.Get().FindOrAdd<Projectile>();
    // Measured from the ground at the target, so a shell falls equally far on a hill and in a
    // valley.
    shell.Object().SetPose(OnGround(target) + Axis::Up * _incomingHeight, LookRotation(-Axis::Up));
    // Its last flight may have been the replay of an opponent's shot.
    shell.SetIsOwnedByLocalClient(true);
    shell.Shoot(nullptr, pool);
}

} // namespace Zelkova
