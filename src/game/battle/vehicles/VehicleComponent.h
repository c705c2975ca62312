#pragma once

#include "engine/scene/Component.h"
#include "game/battle/Common.h"

#include <limits>

namespace Zelkova {

class Projectile;
class Unit;
class Vehicle;
class VehicleComponentDamagedNetworkMessage;
class VehicleComponentRepairedNetworkMessage;

/// A part or a crew member that a penetration can knock out. It either works or it does not. Only
/// those of the player's own vehicle are ever repaired.
class VehicleComponent : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<VehicleComponent>& type);

    /// 1 or 0.
    float Health() const { return _health; }
    bool IsAlive() const { return _health > 0.0f; }
    /// Unique within its unit.
    std::uint8_t NetworkId() const { return _networkId; }
    bool IsOwnedByLocalClient() const { return _isOwnedByLocalClient; }
    void SetIsOwnedByLocalClient(bool isOwned) { _isOwnedByLocalClient = isOwned; }
    /// Huge before the first.
    float TimeSinceLastPenetration() const;
    /// For a few seconds after a penetration nobody can work this part, hit or not.
    bool IsShaken() const;

    /// These two are known from the first frame on, and either may be none.
    Unit* GetUnit() const { return _unit; }
    Vehicle* GetVehicle() const { return _vehicle; }

    /// Returns whether this penetration knocked it out.
    virtual bool HandlePenetration(const Projectile& projectile);
    /// Knocks it out, whatever the amount.
    virtual void TakeDamage(float amount);
    /// Its vehicle has caught fire.
    void Burn();

    void HandleNetworkMessage(const VehicleComponentDamagedNetworkMessage& message);
    void HandleNetworkMessage(const VehicleComponentRepairedNetworkMessage& message);

protected:
    /// Every override of these calls its base first.
    void OnFirstFrame() override;
    virtual void Die();
    virtual void OnRepaired() {}

    bool IsOnPlayerUnit() const;
    /// Whether it is alive, enabled and on an active object.
    bool IsWorking() const { return IsAlive() && IsActiveAndEnabled(); }

private:
    void CallOutKnockOut();
    engine::Routine RepairLater();
    void Repair();

    engine::Ref<engine::AudioSource> _repairedSound;
    float _health = 1.0f;
    float _hitChance = 0.5f;
    std::vector<ClipPtr> _expletivePrefixClips;
    std::vector<ClipPtr> _destroyedClips;
    std::vector<ClipPtr> _burnClips;
    engine::Ref<engine::AudioSource> _damageAudioSource;
    std::uint8_t _networkId = 0;

    engine::Ref<Unit> _unit;
    engine::Ref<Vehicle> _vehicle;
    float _timeOfLastPenetration = std::numeric_limits<float>::lowest();
    bool _isRepairing = false;
    bool _isOwnedByLocalClient = true;
    bool _isHandlingNetworkMessage = false;
};

/// One of a vehicle's men.
class CrewMember : public VehicleComponent {};

} // namespace Zelkova
