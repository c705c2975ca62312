#pragma once

#include "engine/physics/Listeners.h"
#include "engine/scene/Component.h"
#include "engine/scene/Signal.h"
#include "game/battle/Common.h"
#include "game/battle/units/ISteerable.h"

#include <optional>

namespace engine {
class Animator;
class BoxCollider;
class NavigationAgent;
class Terrain;
} // namespace engine

namespace Zelkova {

class Unit;
class UnitGroup;
class DeadReckonNetworkMessage;
class IsAimingNetworkMessage;
class IsEquippedForCloseAssaultNetworkMessage;
class KilledNetworkMessage;

/// The body of an infantryman, or of one of a towed gun's crew, who has no `Unit` of his own. He
/// stands while he moves and, once the shooting has begun, crouches while he does not. His box and
/// his high aim point are authored crouching.
class Soldier : public engine::Component, public ISteerable, public engine::OverlapListener {
public:
    static void Describe(engine::TypeBuilder<Soldier>& type);

    engine::Signal<Soldier*> OnDied;

    bool Face(engine::Vec3 targetPos, ITarget* target) override;
    void MoveTo(engine::Vec3 targetPos) override;
    void Stop() override;
    bool ForceMoveFast() const override { return _forceMoveFast; }
    void SetForceMoveFast(bool isForced) override { _forceMoveFast = isForced; }

    bool IsAlive() const { return _isAlive; }
    /// False kills him. There is no way back.
    void SetIsAlive(bool isAlive);
    bool IsStanding() const { return _isStanding; }
    void SetIsStanding(bool isStanding);
    bool IsAiming() const { return _isAiming; }
    void SetIsAiming(bool isAiming);
    bool IsEquippedForCloseAssault() const { return _isEquippedForCloseAssault; }
    void SetIsEquippedForCloseAssault(bool isEquipped);
    bool IsOwnedByLocalClient() const { return _isOwnedByLocalClient; }
    void SetIsOwnedByLocalClient(bool isOwned) { _isOwnedByLocalClient = isOwned; }

    /// His hit volume.
    engine::BoxCollider* MainCollider() const { return _boxCollider; }
    Unit* GetUnit() const { return _unit; }

    void HandleNetworkMessage(const KilledNetworkMessage& message);
    void HandleNetworkMessage(const DeadReckonNetworkMessage& message);
    void HandleNetworkMessage(const IsAimingNetworkMessage& message);
    void HandleNetworkMessage(const IsEquippedForCloseAssaultNetworkMessage& message);

private:
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnOverlapBegin(engine::Collider& other) override;

    bool IsFortified() const;
    bool IsAgentEnabled() const;
    bool HasOwnEntity() const;
    void SnapToGround();
    void ForgetGround() { _groundedAt.reset(); }
    float Pace() const;
    void ShowMotion(float speed, bool isMoving);
    void CrouchIfUnderFire();
    void UpdatePose();

    void Die();
    engine::Routine DisableColliderLater();
    engine::Routine ShowCorpseLater();

    float _walkSpeed = 2.0f;
    float _runSpeed = 3.5f;
    std::vector<ClipPtr> _deathClips;
    ObjectList _standingObjects;
    ObjectList _crouchingObjects;
    ObjectList _defaultEquippedObjects;
    ObjectList _closeAssaultEquippedObjects;
    ObjectList _deadObjects;
    ObjectList _livingObjects;

    bool _isAlive = true;
    bool _isStanding = true;
    bool _isAiming = false;
    /// True at first, so that the first frame's change to false shows the right equipment.
    bool _isEquippedForCloseAssault = true;
    bool _isOwnedByLocalClient = true;
    bool _isHandlingNetworkMessage = false;
    bool _forceMoveFast = false;
    /// Zero for none.
    engine::Vec3 _currentDestination{};
    /// A place where he was found standing on `_groundedOn`'s ground. It holds until he moves, the
    /// heights change or another terrain becomes the active one.
    std::optional<engine::Vec3> _groundedAt;
    engine::Ref<engine::Terrain> _groundedOn;

    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::NavigationAgent> _agent;
    engine::Ref<Unit> _unit;
    engine::Ref<engine::AudioSource> _audioSource;
    engine::Ref<UnitGroup> _group;
    engine::Ref<engine::BoxCollider> _boxCollider;
};

} // namespace Zelkova
