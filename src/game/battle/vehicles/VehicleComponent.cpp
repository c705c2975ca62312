/*
 * Keeps one part's state, working or knocked out, and mirrors its changes between clients. A
 * penetration goes from HandlePenetration through TakeDamage to Die, which on the local player's
 * own vehicle starts a routine that may later call Repair. Damage and repair each send a message;
 * the receiving handlers run the same TakeDamage and Repair with _isHandlingNetworkMessage set, so
 * a received change is not sent back. Fire takes a separate path through Burn, which sends
 * nothing.
 */
#include "game/battle/vehicles/VehicleComponent.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundRandom.h"
#include "engine/core/Random.h"
#include "engine/scene/Services.h"
#include "engine/scene/reflection/TypeBuilder.h"
#include "game/battle/units/Unit.h"
#include "game/battle/vehicles/Vehicle.h"
#include "game/battle/weapons/Projectile.h"
#include "game/net/sync/NetworkEntity.h"
#include "game/scenario/ScenarioState.h"
#include "game/shell/audio/AudioUtils.h"
#include "game/shell/utilities/Yielders.h"

namespace Zelkova {

using namespace engine;

namespace {

constexpr float ShockSeconds = 5.0f;
constexpr float ExpletiveChance = 0.2f;
constexpr float MinRepairSeconds = 10.0f;
constexpr float MaxRepairSeconds = 30.0f;

} // namespace

void VehicleComponent::Describe(TypeBuilder<VehicleComponent>& type) {
    type.Setting("_repairedSound", &VehicleComponent::_repairedSound)
        .Setting("_hitChance", &VehicleComponent::_hitChance)
        .Setting("_expletivePrefixClips", &VehicleComponent::_expletivePrefixClips)
        .Setting("_destroyedClips", &VehicleComponent::_destroyedClips)
        .Setting("_burnClips", &VehicleComponent::_burnClips)
        .Setting("_damageAudioSource", &VehicleComponent::_damageAudioSource)
        .Setting("_networkId", &VehicleComponent::_networkId);
}

void VehicleComponent::OnFirstFrame() {
    if (!_damageAudioSource) _damageAudioSource = Find<AudioSource>();
    _unit = FindAbove<Unit>();
    _vehicle = FindAbove<Vehicle>();
}

float VehicleComponent::TimeSinceLastPenetration() const {
    // The field starts at the lowest float, so before the first penetration the result is enormous
    // and IsShaken is false.
    return Time::Now() - _timeOfLastPenetration;
}

bool VehicleComponent::IsShaken() const {
    return TimeSinceLastPenetration() <= ShockSeconds;
}

bool VehicleComponent::IsOnPlayerUnit() const {
    return _unit && _unit->IsDevicePlayer();
}

bool VehicleComponent::HandlePenetration(const Projectile& projectile) {
    // The time is noted before the roll, so a penetration that spares the part, or meets one
    // already knocked out, still shakes it for ShockSeconds.
    _timeOfLastPenetration = Time::Now();
    if (!IsAlive() || Random().Value() > _hitChance) return false;
    // With a power of 100 the amount lies between 70 and 130. TakeDamage here ignores it, but an
    // override receives it.
    TakeDamage(projectile.DamagePower() * Random().Range(0.7f, 1.3f));
    return true;
}

void VehicleComponent::TakeDamage(float /*amount*/) {
    if (!IsAlive()) return;
    // Also from a copy: the shooter's client decides a hit, and the owner hears of it.
    if (!_isHandlingNetworkMessage) {
        NetworkEntity::Send<VehicleComponentDamagedNetworkMessage>(*this, [&](auto& message) {
            message.ComponentNetworkId = _networkId;
            message.DamageAmount = 0.0f;
        });
    }
    _health = 0.0f;
    Die();
    if (_isOwnedByLocalClient) CallOutKnockOut();
}

void VehicleComponent::CallOutKnockOut() {
    if (!_damageAudioSource || _destroyedClips.empty()) return;
    auto* const audio = Services::Find<AudioUtils>();
    RandomSource& random = SoundRandom();
    if (audio && !_expletivePrefixClips.empty() && random.Value() < ExpletiveChance) {
        audio->EnqueueClips(_damageAudioSource,
                            {random.Pick(_expletivePrefixClips), random.Pick(_destroyedClips)});
    } else {
        SayOneOf(_damageAudioSource, _destroyedClips);
    }
}

void VehicleComponent::Burn() {
    if (!IsAlive()) return;
    _health = 0.0f;
    // Die still starts a repair routine on the player's part; RepairLater gives up if the vehicle
    // is burning when the wait ends.
    Die();
    SayOneOf(_damageAudioSource, _burnClips);
}

void VehicleComponent::Die() {
    // _isRepairing keeps a second routine from starting while one is waiting.
    if (IsOnPlayerUnit() && _isOwnedByLocalClient && !_isRepairing) StartRoutine(RepairLater());
}

Routine VehicleComponent::RepairLater() {
    _isRepairing = true;
    co_await Yielders::WaitSeconds(Random().Range(MinRepairSeconds, MaxRepairSeconds));
    // Checked after the wait of 10 to 30 seconds, because the player may die or the vehicle catch
    // fire meanwhile. In that case the part stays knocked out.
    if (ScenarioState::IsDevicePlayerAlive() && !(_vehicle && _vehicle->IsBurning())) Repair();
    _isRepairing = false;
}

void VehicleComponent::Repair() {
    _health = 1.0f;
    if (_isOwnedByLocalClient) {
        if (!_isHandlingNetworkMessage) {
            NetworkEntity::Send<VehicleComponentRepairedNetworkMessage>(
                *this, [&](auto& message) { message.ComponentNetworkId = _networkId; });
        }
        PlaySound(_repairedSound);
    }
    // Runs on copies too, and after health is back, so an override finds the part alive.
    OnRepaired();
}

void VehicleComponent::HandleNetworkMessage(const VehicleComponentDamagedNetworkMessage& message) {
    const ScopedFlag handling(_isHandlingNetworkMessage);
    TakeDamage(message.DamageAmount);
}

void VehicleComponent::HandleNetworkMessage(const VehicleComponentRepairedNetworkMessage&) {
    const ScopedFlag handling(_isHandlingNetworkMessage);
    Repair();
}

} // namespace Zelkova
