#include "game/battle/vehicles/Driver.h"

#include "engine/navigation/Navigation.h"
#include "engine/navigation/NavigationAgent.h"
#include "engine/scene/reflection/TypeBuilder.h"
#include "game/battle/units/Unit.h"
#include "game/battle/vehicles/Vehicle.h"
#include "game/shell/Messages.h"

namespace Zelkova {

using namespace engine;

namespace {

/// The sideways share of a direction below which it counts as straight ahead, or astern.
constexpr float IsFacingThreshold = 0.05f;

/// The agent is pulled back when it is farther ahead than this.
constexpr float LeashLength = 3.0f;
constexpr float ArrivedDistance = 1.0f;
/// On a path shorter than this, a vehicle backs up rather than turn by more than `ReverseAngle`.
constexpr float MaxReverseDistance = 150.0f;
constexpr float ReverseAngle = 110.0f;
/// It stops to turn on the spot at the first heading error, and drives on at the second.
constexpr float PivotStartError = 10.0f;
constexpr float PivotEndError = 2.0f;

constexpr float CruiseThrottle = 0.8f;
constexpr float SlowThrottle = 0.5f;
constexpr float SteeringGain = 2.0f;

} // namespace

void Driver::Describe(TypeBuilder<Driver>& type) {
    type.Extends<VehicleComponent>().Setting("_halfSpeed", &Driver::_halfSpeed);
}

void Driver::OnFirstFrame() {
    CrewMember::OnFirstFrame();
    _agent = FindAbove<NavigationAgent>();
    if (_agent) {
        _agent->SetUpdatesPosition(false);
        _agent->SetUpdatesRotation(false);
        _agent->SetAutoRepath(true);
    }
    Messages::Subscribe<DevicePlayerKilledMessage>(this, &Driver::HandlePlayerKilled);
}

void Driver::OnFrame() {
    if (!IsAlive()) {
        SetInputs(0.0f, 0.0f);
        HoldAgentAtHull();
    } else if (IsOnPlayerUnit()) {
        return;
    } else if (!IsZero(_facePosition)) {
        FaceToward(_facePosition, false);
        HoldAgentAtHull();
    } else if (_agent) {
        FollowPath();
    }
}

void Driver::Die() {
    CrewMember::Die();
    SetInputs(0.0f, 0.0f);
}

void Driver::HandlePlayerKilled() {
    SetEnabled(false);
    SetInputs(0.0f, 0.0f);
    if (_agent && _agent->IsEnabled()) _agent->ResetPath();
}

bool Driver::Face(Vec3 targetPos, ITarget* /*target*/) {
    if (!IsAlive()) return false;
    _facePosition = targetPos;
    _currentDestination = {};
    const Vec3 direction = Normalized(targetPos - Hull().Position());
    return std::abs(Object().DirectionToLocal(direction).x) < IsFacingThreshold;
}

void Driver::MoveTo(Vec3 targetPos) {
    _facePosition = {};
    if (!IsWorking() || IsOnPlayerUnit() || !_agent || IsZero(targetPos - _currentDestination))
        return;

    _currentDestination = targetPos;
    if (const auto destination =
            Navigation::NearestPoint(targetPos, MaxDestinationOffset, _agent->Kind())) {
        _agent->SetDestination(*destination);
    }
}

void Driver::Stop() {
    if (!IsAlive() || IsOnPlayerUnit()) return;
    _currentDestination = {};
    _facePosition = {};
    SetInputs(0.0f, 0.0f);
    if (_agent) _agent->ResetPath();
    HoldAgentAtHull();
}

SceneObject& Driver::Hull() const {
    return GetUnit() ? GetUnit()->Object() : Object();
}

void Driver::SetInputs(float throttle, float steering) {
    if (Vehicle* const vehicle = GetVehicle()) {
        vehicle->SetThrottle(throttle);
        vehicle->SetSteering(steering);
    }
}

void Driver::HoldAgentAtHull() {
    if (_agent && _agent->IsEnabled()) _agent->SetNextPosition(Hull().Position());
}

void Driver::FaceToward(Vec3 point, bool forceTurn) {
    const float sideways = Hull().DirectionToLocal(Normalized(point - Hull().Position())).x;
    // A forced turn is asked for only while the heading is off, so a point dead astern, which
    // has no side of its own, is turned to by the right.
    const bool mustTurn = forceTurn || std::abs(sideways) > IsFacingThreshold;
    SetInputs(0.0f, mustTurn ? Sign(sideways) : 0.0f);
}

/// Returns the level way from the hull to the agent.
Vec3 Driver::LeashAgent() {
    const Vec3 position = Hull().Position();
    if (Distance(_agent->NextPosition(), position) > LeashLength) {
        _agent->SetNextPosition(Lerp(position, _agent->NextPosition(), 0.5f));
    }
    return Flat(_agent->NextPosition() - position);
}

void Driver::FollowPath() {
    const Vec3 way = LeashAgent();
    if (Length(way) <= ArrivedDistance) {
        SetInputs(0.0f, 0.0f);
        return;
    }

    const SceneObject& hull = Hull();
    const bool isReversing = _agent->RemainingDistance() < MaxReverseDistance &&
                             Angle(way, hull.Forward()) > ReverseAngle;
    // Where the bow should point.
    const Vec3 heading = isReversing ? -way : way;
    const float allowedError = _isPivotTurnCorrecting ? PivotEndError : PivotStartError;
    _isPivotTurnCorrecting = Angle(Flat(hull.Forward()), heading) > allowedError;
    if (_isPivotTurnCorrecting) {
        FaceToward(hull.Position() + heading, true);
        return;
    }

    const float sideways = Normalized(Flat(hull.DirectionToLocal(Normalized(way)))).x;
    const float throttle = _agent->Speed() > _halfSpeed ? CruiseThrottle : SlowThrottle;
    SetInputs(isReversing ? -SlowThrottle : throttle,
              std::clamp(SteeringGain * sideways, -1.0f, 1.0f));
}

} // namespace Zelkova
