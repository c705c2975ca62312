#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/content/Template.h"

namespace Zelkova {

class Airplane;
class ObjectInstancePool;

/// Fires bursts of harmless tracers ahead of the first plane that is on a strafing run. It is only
/// seen and heard, so it draws on the sound's random numbers.
class AAGun : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<AAGun>& type);

private:
    void OnFirstFrame() override;

    engine::Routine WatchSky();
    engine::Routine FireBurst(engine::Ref<Airplane> plane);
    void FireTracer(const engine::SceneObject& plane) const;

    engine::TemplatePtr _projectileTemplate;
    float _numProjectilesPerBurst = 0.0f;
    float _numSecondsBetweenBurstProjectiles = 0.0f;
    float _burstPeriod = 0.0f;
};

/// A pooled tracer that flies straight for a kilometre and hits nothing.
class HollowProjectile : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<HollowProjectile>& type);

    void Shoot(ObjectInstancePool& pool);

private:
    void OnFrame() override;

    float _speed = 0.0f;

    ObjectInstancePool* _pool = nullptr;
    float _distanceTravelled = 0.0f;
};

} // namespace Zelkova
