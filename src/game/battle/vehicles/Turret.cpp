/*
 * Turns the turret toward an angle relative to the hull. TraverseTo only stores that angle and
 * elevates the guns; OnFrame then steps the yaw toward it and lets SetIsTraversing handle the
 * sounds. In multiplayer, a turret that another client owns keeps rotating at the last reported
 * rate instead, and each network message sets its angle afresh.
 */
#include "game/battle/vehicles/Turret.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/reflection/TypeBuilder.h"
#include "game/battle/units/Unit.h"
#include "game/battle/weapons/Gun.h"
#include "game/net/wire/NetworkMessages.h"
#include "game/scenario/ScenarioState.h"

#include <cstring>

namespace Zelkova {

using namespace engine;

namespace {

// Within this angle the turret counts as laid, which is what the gunner waits for before he aims.
constexpr float OnTargetDegrees = 0.1f;
constexpr float MinSecondsBetweenClunks = 0.25f;

} // namespace

void Turret::Describe(TypeBuilder<Turret>& type) {
    type.Setting("_maxTraverseRate", &Turret::_maxTraverseRate)
        .Setting("_traverseBegin", &Turret::_traverseBegin)
        .Setting("_traverseBody", &Turret::_traverseBody)
        .Setting("_traverseEnd", &Turret::_traverseEnd);
}

void Turret::OnFirstFrame() {
    _unit = FindAbove<Unit>();
    _guns = RefsTo(FindAllBelow<Gun>());
}

void Turret::OnFrame() {
    const float seconds = Time::Delta();
    if (!_isOwnedByLocalClient && ScenarioState::IsMultiplayer()) {
        Object().Rotate(Axis::Up * _deadReckonAngularVelocity * seconds);
        return;
    }

    // A wreck's turret stays as it is: it must neither whine on nor be reported as turning.
    const float yaw = TurretAngle();
    const float turn = _unit && _unit->IsKnockedOut() ? 0.0f : DeltaAngle(yaw, _desiredAngle);
    SetIsTraversing(std::abs(turn) > OnTargetDegrees);
    // Reset first, so that a turret at rest or a frame of no length reports 0.
    _rotationVelocity = 0.0f;
    if (!_isTraversing || seconds <= 0.0f) return;

    // From 170 to -170 degrees the turn is 20, not -340. At 30 degrees a second, a frame of 0.02
    // seconds moves it by 0.6, and the last step lands on the angle exactly.
    const float step = MoveTowards(0.0f, turn, _maxTraverseRate * seconds);
    _rotationVelocity = step / seconds;
    SetYaw(yaw + step);
}

float Turret::TurretAngle() const {
    // Euler angles are dear, and most turrets hold still. Bit for bit, as a zero's sign counts.
    const Quat rotation = Object().LocalRotation();
    if (!_angleOf || std::memcmp(&*_angleOf, &rotation, sizeof rotation) != 0) {
        _angleOf = rotation;
        // Brings the angle into the signed range: 270 becomes -90.
        _angle = DeltaAngle(0.0f, ToEuler(rotation).y);
    }
    return _angle;
}

void Turret::SetYaw(float degrees) {
    const Vec3 angles = Object().LocalEuler();
    Object().SetLocalEuler({angles.x, degrees, angles.z});
}

void Turret::TraverseTo(Vec3 targetPos) {
    const SceneObject* const chassis = Object().Parent();
    const Vec3 ahead = chassis ? chassis->Forward() : Axis::Forward;
    // Height is left to the guns. The angle is relative to the hull as it stands now, so a caller
    // has to repeat the call while the hull turns.
    _desiredAngle = SignedAngle(Flat(ahead), Flat(targetPos - Object().Position()), Axis::Up);
    for (Gun* const gun : _guns) {
        if (gun) gun->ElevateTo(targetPos);
    }
}

void Turret::SetIsTraversing(bool isTraversing) {
    const bool wasTraversing = std::exchange(_isTraversing, isTraversing);
    // The flag is already set by now, as the gunner depends on it even without sounds. With no
    // body sound there are no clunks either.
    if (!_traverseBody) return;

    // The frame of a change plays just the clunk; the body sound starts on the next frame if the
    // turret is still turning.
    if (isTraversing != wasTraversing) {
        _traverseBody->Stop();
        PlayClunk(isTraversing ? _traverseBegin : _traverseEnd);
    } else if (isTraversing && !_traverseBody->IsPlaying()) {
        _traverseBody->Play();
    }
}

void Turret::PlayClunk(AudioSource* clunk) {
    // A turret that follows a moving target can start and stop in quick succession. A dropped
    // clunk does not restart the interval.
    if (Time::Now() - _previousTraverseBracketSoundTime < MinSecondsBetweenClunks) return;
    _previousTraverseBracketSoundTime = Time::Now();
    PlaySound(clunk);
}

void Turret::HandleDeadReckonNetworkMessage(const VehicleDeadReckonNetworkMessage& message) {
    SetYaw(message.TurretAngle);
    _deadReckonAngularVelocity = message.TurretAngularVelocity;
}

} // namespace Zelkova
