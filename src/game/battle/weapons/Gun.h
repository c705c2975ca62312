#pragma once

#include "engine/scene/Signal.h"
#include "engine/scene/content/Template.h"
#include "game/battle/vehicles/VehicleComponent.h"
#include "game/battle/weapons/Munitions.h"

#include <map>

namespace engine {
class Rigidbody;
}

namespace Zelkova {

class Turret;
class ImpactNetworkMessage;
class ShootNetworkMessage;

/// A barrel: it holds one round, elevates within a small arc and launches projectiles from its
/// muzzle. Others decide when. The copy of an opponent's gun replays the shots that it is told of.
class Gun : public VehicleComponent {
public:
    static void Describe(engine::TypeBuilder<Gun>& type);

    /// The spread factor of the next shot at a target that has not moved.
    static float RangedIn(float accuracyBonus);

    /// Raised at every load and shot, also when the munition stays the same.
    engine::Signal<> OnLoadedMunitionChanged;

    float MinRange() const { return _minRange; }
    float MaxRange() const { return _maxRange; }
    float LoadTime() const { return _loadTime; }
    engine::SceneObject& Muzzle() const { return _muzzle ? *_muzzle : Object(); }
    MunitionType LoadedMunition() const { return _loadedMunition; }
    void SetLoadedMunition(MunitionType munitionType);
    const engine::TemplatePtr& GetProjectileTemplate(MunitionType munitionType) const;

    /// Holds until the next shot, after which the barrel sinks back to level.
    void ElevateTo(engine::Vec3 targetPos);
    /// Fires straight at the point, wherever the barrel points and even when it is empty.
    /// `accuracyBonus` scales the spread. The handle runs until the projectile has left.
    engine::RoutineHandle Shoot(engine::Vec3 targetPos, float accuracyBonus);
    void SetShootEffectsActive(bool active);

    using VehicleComponent::HandleNetworkMessage;
    void HandleNetworkMessage(const ShootNetworkMessage& message);
    void HandleNetworkMessage(const ImpactNetworkMessage& message);

protected:
    void OnFirstFrame() override;

private:
    /// One flight of a pooled projectile, which may have flown for others since.
    struct Replay {
        engine::Ref<Projectile> projectile;
        std::uint32_t flight = 0;
    };
    struct Shot {
        MunitionType munitionType;
        engine::Vec3 origin;
        engine::Vec3 direction;
        std::uint8_t id;
    };

    void OnFrame() override;

    engine::Routine ShootAsync(engine::Vec3 targetPos, float accuracyBonus);
    engine::Routine DisableShootEffectsDeferred();
    /// The sound and the animation, which come ahead of the launch.
    void AnnounceShot();
    void Flash();
    void Recoil();
    engine::Vec3 Scatter(engine::Vec3 direction, float spread) const;
    void WalkNoise();
    void RedrawNoise();
    Projectile* Launch(const Shot& shot, bool isOwned);
    void Report(const Shot& shot) const;

    float _loadTime = 0.0f;
    engine::Ref<engine::SceneObject> _muzzle;
    ObjectList _shootEffects;
    /// An impulse, in newton seconds.
    float _recoilForce = 0.0f;
    float _shootEffectsDuration = 0.0f;
    engine::TemplatePtr _projectileTemplate;
    engine::TemplatePtr _projectileTemplateHE;
    engine::TemplatePtr _projectileTemplateHEAT;
    /// The largest miss on either axis for each metre of range.
    float _spread = 0.1f;
    bool _debug = false;
    float _minRange = 0.0f;
    float _maxRange = 450.0f;
    float _maxElevateRate = 3.0f;
    std::string _shootAnimationTrigger;
    float _shootAnimationTimeOffset = 0.0f;
    MunitionType _initialLoadedMunition = MunitionType::None;

    MunitionType _loadedMunition = MunitionType::None;
    engine::Ref<Turret> _turret;
    /// A pitch, so negative is up.
    float _desiredAngle = 0.0f;
    engine::Ref<engine::AudioSource> _audioSource;
    engine::Ref<engine::Rigidbody> _rigidBody;
    engine::Vec2 _spreadPerlinXCoordinate{};
    engine::Vec2 _spreadPerlinYCoordinate{};
    float _previousShotTime = 0.0f;
    std::uint8_t _nextProjectileId = 0;
    std::map<std::uint8_t, Replay> _projectilesByNetworkId;
};

} // namespace Zelkova
