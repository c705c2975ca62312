/*
 * Drives a vehicle on its wheel colliders and, in the end, turns it into a wreck. On each physics
 * step the owning client either pivots it on the spot or rolls it, using the device's input for
 * the player's vehicle and the last stored throttle and steering for others. Frame updates animate
 * the running gear of the others and note where the player's vehicle last stood legally. Burn
 * works once: it ends the driving, passes the fire on to the components and starts the delayed
 * routines of the wreck. A kill reaches it locally or through a network message.
 */
#include "game/battle/vehicles/Vehicle.h"

#include "engine/core/Log.h"
#include "engine/navigation/NavigationAgent.h"
#include "engine/navigation/NavigationObstacle.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/assets/Material.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/render/components/ParticleSystem.h"
#include "engine/scene/Services.h"
#include "engine/scene/reflection/TypeBuilder.h"
#include "game/battle/units/Unit.h"
#include "game/battle/vehicles/Driver.h"
#include "game/battle/vehicles/Engine.h"
#include "game/battle/vehicles/Turret.h"
#include "game/battle/vehicles/VehicleEffects.h"
#include "game/input/VehicleInput.h"
#include "game/net/sync/NetworkEntity.h"
#include "game/scenario/ScenarioState.h"
#include "game/shell/LayerManager.h"

namespace Zelkova {

using namespace engine;

namespace {

/// The same for every vehicle, so that all of them turn alike on the spot.
constexpr Vec3 InertiaTensor{12826.26f, 4972.499f, 9676.261f};

/// With less throttle than this, steering turns the vehicle on the spot.
constexpr float PivotThrottle = 0.1f;
// Added once for each axle, so a vehicle with five axles gets 20000 at full steering.
constexpr float PivotTorquePerAxle = 4000.0f;
/// Radians a second.
constexpr float MaxPivotRate = Pi / 4.0f;
/// Slower than this, a vehicle counts as standing.
constexpr float StandingSpeed = 1.0f;
/// Others find their way around the player's vehicle while it is slower than this.
constexpr float ObstacleSpeed = 5.0f;

// A quarter of the brake torque that a driven vehicle gets at zero throttle, so a wreck rolls on
// further before it stops.
constexpr float WreckBrakeShare = 0.25f;
constexpr float BurnOutSeconds = 20.0f;
constexpr float FireSeconds = 90.0f;

void ScrollTrack(MeshRenderer* track, const WheelCollider* wheel, float offsetSpeed) {
    if (!track || !wheel) return;
    float& offset = track->OwnMaterial().textureOffset.x;
    // Wrapped into one texture length, since an offset that only grew would lose precision: 0.98 +
    // 0.05 becomes 0.03.
    offset = Repeat(offset + wheel->Rpm() * Time::Delta() * offsetSpeed, 1.0f);
}

// A wheel inside a track only spins in place. A free wheel takes the whole pose of its collider,
// so it also shows steering and suspension.
void ShowWheel(SceneObject* visual, const WheelCollider* wheel, bool isInTrack) {
    if (!visual || !wheel) return;
    if (isInTrack) {
        // A turn about the wheel's axle alone; Euler angles of (degrees, 0, 0) come to the same.
        const float degrees = Time::Delta() * wheel->Rpm() / 60.0f * 360.0f;
        if (degrees == 0.0f) return;
        visual->SetLocalRotation(visual->LocalRotation() * AngleAxis(degrees, Axis::Right));
    } else {
        visual->SetPose(wheel->WorldPosition(), wheel->WorldRotation());
    }
}

} // namespace

void Vehicle::Describe(TypeBuilder<Vehicle>& type) {
    type.Setting("_maxMotorTorque", &Vehicle::_maxMotorTorque)
        .Setting("_maxSteeringAngle", &Vehicle::_maxSteeringAngle)
        .Setting("_axles", &Vehicle::_axles)
        .Setting("_centerOfMassDrop", &Vehicle::_centerOfMassDrop)
        .Setting("_leftTrack", &Vehicle::_leftTrack)
        .Setting("_rightTrack", &Vehicle::_rightTrack)
        .Setting("_trackUvOffsetSpeed", &Vehicle::_trackUvOffsetSpeed)
        .Setting("_burningEffects", &Vehicle::_burningEffects)
        .Setting("_isDebug", &Vehicle::_isDebug);
}

// The layer is tested first, which spares other colliders the search upward. A collider on another
// layer yields null even if it sits below a vehicle.
Vehicle* Vehicle::OwnerOf(const Collider& collider) {
    if (collider.Object().Layer() != LayerManager::LayerUnits) return nullptr;
    return collider.FindAbove<Vehicle>();
}

void Vehicle::OnFirstFrame() {
    _unit = FindAbove<Unit>();
    _rigidBody = Find<Rigidbody>();
    if (_rigidBody) {
        // Lowered below the object's origin to make the vehicle harder to tip over.
        _rigidBody->SetCenterOfMass({0.0f, -_centerOfMassDrop, 0.0f});
        _rigidBody->SetInertiaTensor(InertiaTensor);
    }
    _engine = FindBelow<Engine>();
    _driver = FindBelow<Driver>();
    _obstacle = Find<NavigationObstacle>();
    _scenarioState = Services::Find<ScenarioState>();
    _turret = FindBelow<Turret>();
}

void Vehicle::OnPhysicsStep() {
    if (!_isOwnedByLocalClient || !_rigidBody) return;
    if (_isBurning) {
        // Ends a pivot that was under way when the fire began; its position freeze would otherwise
        // pin the wreck in place.
        SetPivotTurning(false);
    } else {
        Drive();
    }
    if (IsPlayerVehicle()) StayInPlayableArea();
}

void Vehicle::OnFrame() {
    if (!IsPlayerVehicle()) {
        if (!_isBurning) AnimateRunningGear();
        return;
    }

    const Vec3 position = Object().Position();
    // Noted only above the lowest allowed elevation, so going back to it does not trigger the same
    // correction again.
    if (_scenarioState && position.y > _scenarioState->MinAllowedElevation())
        _lastLegalPosition = position;
    if (_obstacle) _obstacle->SetEnabled(Length(_unit->Velocity()) < ObstacleSpeed);
}

bool Vehicle::IsPlayerVehicle() const {
    return _unit && _unit->IsDevicePlayer();
}

void Vehicle::SetThrottle(float throttle) {
    _throttle = throttle;
    if (_isDebug) Log::Info("Frame {} throttle = {}", Time::Frame(), throttle);
}

void Vehicle::SetSteering(float steering) {
    _steering = steering;
    if (_isDebug) Log::Info("Frame {} steering = {}", Time::Frame(), steering);
}

void Vehicle::SetIsOwnedByLocalClient(bool isOwned) {
    _isOwnedByLocalClient = isOwned;
    if (isOwned) return;
    // The list is emptied before the wheels are destroyed, so no later loop over the axles can
    // reach them. Taking ownership back does not restore them.
    for (const WheelAxle& axle : std::exchange(_axles, {})) {
        if (axle.leftWheel) Destroy(axle.leftWheel->Object());
        if (axle.rightWheel) Destroy(axle.rightWheel->Object());
    }
}

// Scales with the engine's health: a maximum of 2000 at health 0.5 leaves 1000. A missing engine,
// or a missing or dead driver, leaves none.
float Vehicle::AvailableTorque() const {
    return _engine && _driver && _driver->IsAlive() ? _maxMotorTorque * _engine->Health() : 0.0f;
}

void Vehicle::Drive() {
    if (IsPlayerVehicle()) {
        SetThrottle(VehicleInput::Instance().Throttle());
        SetSteering(VehicleInput::Instance().Steering());
    }
    // A throttle of 0.05 with some steering pivots; the same throttle without steering rolls
    // gently ahead.
    if (std::abs(_throttle) < PivotThrottle && _steering != 0.0f) {
        DrivePivoting(AvailableTorque());
    } else {
        DriveRolling(AvailableTorque());
    }
}

void Vehicle::DrivePivoting(float torque) {
    // The hull is held in place only once it is nearly standing, as freezing it at speed would
    // stop it dead. Until then it turns without the freeze.
    SetPivotTurning(Length(_rigidBody->Velocity()) < StandingSpeed);

    // Doubled, so that half steering already gives full torque: with 2000 available, steering of
    // 0.25 gives 1000, and 0.5 or more gives 2000. The clamp needs a torque that is not negative.
    const float leftTorque = std::clamp(2.0f * _steering * torque, -torque, torque);
    // The limit holds back just the extra torque on the hull; the tracks go on pulling against
    // each other.
    const bool canTurnFaster = std::abs(_rigidBody->AngularVelocity().y) < MaxPivotRate;
    for (const WheelAxle& axle : _axles) {
        axle.SetSteerAngle(0.0f);
        axle.SetBrakeTorque(0.0f);
        axle.SetMotorTorque(leftTorque, -leftTorque);
        if (canTurnFaster) _rigidBody->AddLocalTorque(Axis::Up * PivotTorquePerAxle * _steering);
    }
}

void Vehicle::DriveRolling(float torque) {
    SetPivotTurning(false);

    const bool isBraking = _throttle == 0.0f;
    for (const WheelAxle& axle : _axles) {
        axle.SetSteerAngle(_steering * _maxSteeringAngle);
        // Uses the rated torque, not what the engine can give now, so a vehicle with a dead engine
        // can still brake.
        axle.SetBrakeTorque(isBraking ? _maxMotorTorque : 0.0f);
        // When braking, unpowered axles are written too, as a pivot leaves motor torque on every
        // axle and this sets it to 0.
        if (isBraking || axle.isMotor) axle.SetMotorTorque(torque * _throttle, torque * _throttle);
    }
}

void Vehicle::SetPivotTurning(bool isPivotTurning) {
    // Writes the constraints only on a change, though it is called on every step. The body must
    // exist, which OnPhysicsStep checks before it calls.
    if (std::exchange(_isPivotTurning, isPivotTurning) == isPivotTurning) return;
    _rigidBody->SetConstraints(isPivotTurning ? Freeze::PositionX | Freeze::PositionZ
                                              : Freeze::None);
}

void Vehicle::StayInPlayableArea() {
    if (!_scenarioState) return;
    const Bounds& bounds = _scenarioState->ScenarioBounds();
    // Empty bounds mean no limit. Otherwise the vehicle is put back on the edge: with a limit of
    // 500, a position of 503 becomes 500.
    if (const Vec3 position = Object().Position();
        !bounds.IsEmpty() && !bounds.Contains(position)) {
        Object().SetPosition(glm::clamp(position, bounds.min, bounds.max));
    }

    const float floor = _scenarioState->MinAllowedElevation();
    // A floor of exactly 0 means that none is set. Below any other floor the vehicle returns to
    // the last position that OnFrame noted.
    if (floor != 0.0f && Object().Position().y < floor) Object().SetPosition(_lastLegalPosition);
}

void Vehicle::AnimateRunningGear() {
    // Both tracks take their speed from the second axle, so they stand still on a vehicle with
    // fewer than two.
    if (_axles.size() > 1) {
        ScrollTrack(_leftTrack, _axles[1].leftWheel, _trackUvOffsetSpeed);
        ScrollTrack(_rightTrack, _axles[1].rightWheel, _trackUvOffsetSpeed);
    }
    for (const WheelAxle& axle : _axles) {
        ShowWheel(axle.visualLeftWheel, axle.leftWheel, _leftTrack != nullptr);
        ShowWheel(axle.visualRightWheel, axle.rightWheel, _rightTrack != nullptr);
    }
}

void Vehicle::Burn() {
    // The flag is set before anything else, so a call that comes back while the components burn
    // returns here.
    if (std::exchange(_isBurning, true)) return;

    Unit* const unit = FindAbove<Unit>();
    if (unit) unit->HandleImmobilized();
    // The wreck stops following paths and becomes an obstacle for others, whatever speed it still
    // has.
    if (auto* const agent = Find<NavigationAgent>()) agent->SetEnabled(false);
    if (_obstacle) _obstacle->SetEnabled(true);
    for (const WheelAxle& axle : _axles) {
        axle.SetMotorTorque(0.0f, 0.0f);
        axle.SetBrakeTorque(WreckBrakeShare * _maxMotorTorque);
    }

    SetAllActive(_burningEffects, true);
    for (VehicleComponent* const component : FindAllBelow<VehicleComponent>()) {
        component->Burn();
    }
    if (unit) unit->LeaveManifest();
    // The player's own wreck gets none of these: its fire is not put out, and its body stays under
    // physics.
    if (!IsPlayerVehicle()) {
        StartRoutine(PutOutFireLater());
        StartRoutine(SettleWhenStill());
        StartRoutine(BurnOutLater());
    }

    DisableBehaviorTrees(Object());
    if (unit) unit->SetVisiblyKnockedOut();
    // A kill that arrived over the network is not sent out again.
    if (!_isHandlingNetworkMessage) NetworkEntity::Send<KilledNetworkMessage>(*this);
}

Routine Vehicle::PutOutFireLater() {
    co_await Seconds(FireSeconds);
    // Only the emission ends, so particles already in the air live out their time.
    for (const SceneObject* const effect : Existing(_burningEffects)) {
        for (ParticleSystem* const particles : effect->FindAllBelow<ParticleSystem>()) {
            particles->SetEmissionEnabled(false);
        }
    }
}

Routine Vehicle::SettleWhenStill() {
    // Also ends if the body is gone, which the next line then tests.
    co_await While([&] { return _rigidBody && Length(_rigidBody->Velocity()) >= StandingSpeed; });
    if (!_rigidBody) co_return;
    // Made kinematic before the wheels go, as a body still under physics would drop onto its hull
    // without them.
    _rigidBody->SetKinematic(true);
    for (WheelCollider* const wheel : FindAllBelow<WheelCollider>()) {
        Destroy(*wheel);
    }
}

Routine Vehicle::BurnOutLater() {
    // Runs while the flames still show, since they last 90 seconds.
    co_await Seconds(BurnOutSeconds);
    for (BurnedHandler* const handler : FindAllBelow<BurnedHandler>()) {
        handler->HandleBurnedOut();
    }
}

void Vehicle::HandleNetworkMessage(const KilledNetworkMessage&) {
    // Holding the flag for the length of this call is enough, because Burn decides about sending
    // before it returns and not in one of its routines.
    const ScopedFlag handling(_isHandlingNetworkMessage);
    Burn();
}

void Vehicle::HandleDeadReckonNetworkMessage(const VehicleDeadReckonNetworkMessage& message) {
    // The hull's movement is not handled here; just the turret takes its angle and rate from the
    // message.
    if (_turret) _turret->HandleDeadReckonNetworkMessage(message);
}

} // namespace Zelkova
