#pragma once

#include "engine/scene/Component.h"
#include "game/battle/Common.h"
#include "game/battle/vehicles/WheelAxle.h"

namespace engine {
class Collider;
class MeshRenderer;
class NavigationObstacle;
class Rigidbody;
} // namespace engine

namespace Zelkova {

class Driver;
class Engine;
class ScenarioState;
class Turret;
class Unit;
class KilledNetworkMessage;
class VehicleDeadReckonNetworkMessage;

/// The body of a tank or a car, on the unit's root. It turns throttle and steering into wheel
/// torques; steering without throttle turns it on the spot. Only fire destroys it.
class Vehicle : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<Vehicle>& type);

    /// The vehicle whose hull that collider is a part of, or none.
    static Vehicle* OwnerOf(const engine::Collider& collider);

    /// Both -1..1. The `Driver` sets them; the player's vehicle takes them from `VehicleInput`.
    float Throttle() const { return _throttle; }
    void SetThrottle(float throttle);
    float Steering() const { return _steering; }
    void SetSteering(float steering);

    /// Known from the first frame on.
    Unit* GetUnit() const { return _unit; }

    /// A copy of the opponent's vehicle loses its wheels for good.
    bool IsOwnedByLocalClient() const { return _isOwnedByLocalClient; }
    void SetIsOwnedByLocalClient(bool isOwned);

    bool IsBurning() const { return _isBurning; }
    /// Destroys the vehicle with all aboard. A second call does nothing.
    void Burn();

    void HandleNetworkMessage(const KilledNetworkMessage& message);
    void HandleDeadReckonNetworkMessage(const VehicleDeadReckonNetworkMessage& message);

private:
    void OnFirstFrame() override;
    void OnPhysicsStep() override;
    void OnFrame() override;

    bool IsPlayerVehicle() const;
    float AvailableTorque() const;
    void Drive();
    void DrivePivoting(float torque);
    void DriveRolling(float torque);
    void SetPivotTurning(bool isPivotTurning);
    void StayInPlayableArea();
    void AnimateRunningGear();

    engine::Routine PutOutFireLater();
    engine::Routine SettleWhenStill();
    engine::Routine BurnOutLater();

    float _maxMotorTorque = 0.0f;
    float _maxSteeringAngle = 0.0f;
    std::vector<WheelAxle> _axles;
    float _centerOfMassDrop = 0.0f;
    engine::Ref<engine::MeshRenderer> _leftTrack;
    engine::Ref<engine::MeshRenderer> _rightTrack;
    /// Texture lengths a second for each revolution a minute.
    float _trackUvOffsetSpeed = 1.0f;
    ObjectList _burningEffects;
    bool _isDebug = false;

    engine::Ref<Unit> _unit;
    engine::Ref<engine::Rigidbody> _rigidBody;
    engine::Ref<engine::NavigationObstacle> _obstacle;
    engine::Ref<Engine> _engine;
    engine::Ref<Driver> _driver;
    engine::Ref<Turret> _turret;
    engine::Ref<ScenarioState> _scenarioState;

    bool _isBurning = false;
    float _throttle = 0.0f;
    float _steering = 0.0f;
    engine::Vec3 _lastLegalPosition{};
    bool _isOwnedByLocalClient = true;
    bool _isHandlingNetworkMessage = false;
    bool _isPivotTurning = false;
};

} // namespace Zelkova
