#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Signal.h"
#include "game/battle/Common.h"
#include "game/battle/weapons/Munitions.h"

#include <optional>

namespace engine {
class MeshRenderer;
class TrailRenderer;
struct RaycastHit;
} // namespace engine

namespace Zelkova {

class Armor;
class Gun;
class ObjectInstancePool;
class Soldier;
class ImpactNetworkMessage;

/// A pooled shell or bullet. It flies straight at a constant speed, shows the effect of whatever it
/// hits and then returns to its pool. Only the client that fired it decides what that is.
class Projectile : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<Projectile>& type);

    /// The last projectile that struck the player's unit.
    static Projectile* MostRecentHitDevicePlayer() { return _mostRecentHitDevicePlayer; }
    static void SetMostRecentHitDevicePlayer(Projectile* hit) { _mostRecentHitDevicePlayer = hit; }

    /// Raised by every projectile as it is launched, for whoever watches the battle as a whole
    /// without searching the scenes for what flies.
    static inline engine::Signal<Projectile*> OnAnyLaunched;

    /// Launches it along its object's forward direction. Without a gun it belongs to no side.
    void Shoot(Gun* source, ObjectInstancePool& pool);
    void Impact(ImpactType impactType, engine::Vec3 pos);
    void Ricochet(engine::Vec3 normal);
    void ReturnToPool();
    void HandleNetworkMessage(const ImpactNetworkMessage& message);

    /// How much armour it can still go through.
    float Penetration() const { return _penetration; }
    float DamagePower() const { return _damagePower; }
    /// Metres; 0 for a shot that does not burst.
    float ExplosionRadius() const { return _explosionRadius; }
    Gun* SourceGun() const { return _sourceGun; }
    bool IsInFlight() const { return IsActiveAndEnabled() && !_hasImpacted; }
    /// Counts its launches, and so tells one flight from the next.
    std::uint32_t FlightNumber() const { return _flightNumber; }

    // Whoever launches it sets these first.

    std::uint8_t NetworkId() const { return _networkId; }
    void SetNetworkId(std::uint8_t id) { _networkId = id; }
    bool IsOwnedByLocalClient() const { return _isOwnedByLocalClient; }
    void SetIsOwnedByLocalClient(bool isOwned) { _isOwnedByLocalClient = isOwned; }
    bool IsDebug() const { return _isDebug; }
    void SetIsDebug(bool isDebug) { _isDebug = isDebug; }

private:
    void OnCreated() override;
    void OnFrame() override;

    /// Tests this frame's stretch of its path.
    bool StopsAtObstacle();
    void Advance();
    void ListenForZipBy();
    /// These give none when the flight goes on.
    std::optional<ImpactType> Strike(const engine::RaycastHit& hit);
    std::optional<ImpactType> StrikeUnit(const engine::RaycastHit& hit);
    std::optional<ImpactType> StrikeArmor(Armor& armor, engine::Vec3 normal);

    void ReportImpact(ImpactType impactType, engine::Vec3 pos) const;
    engine::SceneObject* EffectOf(ImpactType impactType) const;
    engine::Routine ActivateImpactEffects(ImpactType impactType, engine::Vec3 pos);
    engine::Routine DeactivateLater(float delay);
    void Blast() const;
    float BlastChance(const Soldier& soldier) const;
    bool IsExposedToBlast(const Soldier& soldier) const;

    static inline engine::Ref<Projectile> _mostRecentHitDevicePlayer;

    bool _zipBy = true;
    float _speed = 300.0f;
    engine::Ref<engine::SceneObject> _metalImpactEffect;
    engine::Ref<engine::SceneObject> _penetrateArmorEffect;
    engine::Ref<engine::SceneObject> _terrainImpactEffect;
    engine::Ref<engine::SceneObject> _waterImpactEffect;
    engine::Ref<engine::SceneObject> _fleshImpactEffect;
    engine::Ref<engine::SceneObject> _woodImpactEffect;
    engine::Ref<engine::AudioSource> _ricochetSound;
    float _penetration = 0.0f;
    /// For each metre flown.
    float _penetrationDecay = 0.0f;
    float _damagePower = 0.0f;
    bool _canRicochet = false;
    float _explosionRadius = 0.0f;
    float _craterRadius = 0.0f;
    engine::Ref<engine::MeshRenderer> _meshRenderer;

    float _origSpeed = 0.0f;
    float _origPenetration = 0.0f;
    engine::Ref<engine::TrailRenderer> _trailRenderer;
    ObjectInstancePool* _pool = nullptr;

    std::uint32_t _flightNumber = 0;
    std::uint8_t _networkId = 0;
    bool _isOwnedByLocalClient = true;
    bool _isDebug = false;
    engine::Ref<Gun> _sourceGun;
    std::optional<int> _forceIndex;
    float _expireTime = 0.0f;
    bool _hasImpacted = false;

    /// None once there is no fly-by left to play in this flight.
    engine::Ref<engine::SceneObject> _mainCameraTransform;
    bool _willZipBy = false;
    /// Squared.
    float _closestDistToCamera = 0.0f;
};

} // namespace Zelkova
