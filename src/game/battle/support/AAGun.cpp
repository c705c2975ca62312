/*
 * Waits for about a burst period, takes the first plane in the manifest and sends a burst of
 * pooled tracers ahead of it, over and over. The burst runs inside the watching routine, so the
 * next wait begins only when the burst is over. Each tracer then moves itself every frame and goes
 * back to the pool it came from.
 */
#include "game/battle/support/AAGun.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundRandom.h"
#include "engine/scene/Services.h"
#include "engine/scene/reflection/TypeBuilder.h"
#include "game/battle/support/Airplane.h"
#include "game/battle/units/UnitManifest.h"
#include "game/shell/utilities/ObjectInstancePool.h"
#include "game/shell/utilities/Yielders.h"

namespace Zelkova {

using namespace engine;

namespace {

// A fixed lead along the plane's heading: it does not grow with the plane's speed or its distance
// from the gun.
constexpr float LeadDistance = 100.0f;
// Length of the random vector added to a direction of length 1: a tracer strays by 0.01 radians at
// most, about 10 metres after 1000.
constexpr float Spread = 0.01f;
constexpr float TracerRange = 1000.0f;

Airplane* FirstPlane() {
    const auto* const manifest = Services::Find<UnitManifest>();
    if (!manifest) return nullptr;
    const std::vector<Airplane*> planes = manifest->Airplanes();
    return planes.empty() ? nullptr : planes.front();
}

} // namespace

void AAGun::Describe(TypeBuilder<AAGun>& type) {
    type.Setting("_projectileTemplate", &AAGun::_projectileTemplate)
        .Setting("_numProjectilesPerBurst", &AAGun::_numProjectilesPerBurst)
        .Setting("_numSecondsBetweenBurstProjectiles", &AAGun::_numSecondsBetweenBurstProjectiles)
        .Setting("_burstPeriod", &AAGun::_burstPeriod);
}

void AAGun::OnFirstFrame() {
    if (_projectileTemplate) StartRoutine(WatchSky());
}

Routine AAGun::WatchSky() {
    while (true) {
        // A period of 4 seconds gives waits of 3.4 to 6 seconds, so guns with equal settings drift
        // apart.
        co_await Yielders::WaitSeconds(_burstPeriod * SoundRandom().Range(0.85f, 1.5f));
        if (Airplane* const plane = FirstPlane()) co_await FireBurst(plane);
        co_await NextFrame();
    }
}

Routine AAGun::FireBurst(Ref<Airplane> plane) {
    PlaySound(Find<AudioSource>());
    // The count is a float: 2.5 gives three shots, at 0, 1 and 2. The plane is tested again after
    // each wait, so the burst stops once the reference is empty.
    for (float shots = 0.0f; shots < _numProjectilesPerBurst && plane; ++shots) {
        FireTracer(plane->Object());
        co_await Yielders::WaitSeconds(_numSecondsBetweenBurstProjectiles);
    }
}

void AAGun::FireTracer(const SceneObject& plane) const {
    const Vec3 aim = plane.Position() + plane.Forward() * LeadDistance;
    const Vec3 direction =
        Normalized(aim - Object().Position()) + SoundRandom().OnUnitSphere() * Spread;

    ObjectInstancePool& pool = ObjectInstancePool::GetPool(_projectileTemplate);
    SceneObject& tracer = pool.Get();
    tracer.SetPose(Object().Position(), LookRotation(direction));
    tracer.SetActive(true);
    tracer.FindOrAdd<HollowProjectile>().Shoot(pool);
}

void HollowProjectile::Describe(TypeBuilder<HollowProjectile>& type) {
    type.Setting("_speed", &HollowProjectile::_speed);
}

void HollowProjectile::Shoot(ObjectInstancePool& pool) {
    _pool = &pool;
    // A reused tracer still holds the distance of its last flight and would be returned in its
    // first frame without this.
    _distanceTravelled = 0.0f;
}

void HollowProjectile::OnFrame() {
    const float distance = _speed * Time::Delta();
    Object().SetPosition(Object().Position() + Object().Forward() * distance);
    _distanceTravelled += distance;
    if (_distanceTravelled <= TracerRange) return;
    if (_pool) _pool->Return(Object());
    Object().SetActive(false);
}

} // namespace Zelkova
