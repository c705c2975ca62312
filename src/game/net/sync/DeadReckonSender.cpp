/*
 * Runs an endless routine on each unit that regularly sends its pose and speeds. The subclass
 * supplies the message object, Send fills in the motion, and the network entity addresses it.
 * Speeds come from comparing with the previous send, so that state is updated last.
 */
#include "game/net/sync/DeadReckonSender.h"

#include "engine/physics/Rigidbody.h"
#include "game/battle/vehicles/Turret.h"
#include "game/battle/vehicles/Vehicle.h"
#include "game/net/sync/NetworkEntity.h"
#include "game/shell/utilities/Yielders.h"

namespace Zelkova {

using namespace engine;

namespace {

constexpr float SendPeriodSecondsSoldiers = 0.2f;
/// The wait rounds this down to a tenth.
constexpr float SendPeriodSecondsVehicles = 1.0f / 6.0f;

// Works on each axis separately and goes the short way round: from 350 to 10 degrees is a turn of
// 20, not -340.
Vec3 ShortestTurn(Vec3 from, Vec3 to) {
    return {DeltaAngle(from.x, to.x), DeltaAngle(from.y, to.y), DeltaAngle(from.z, to.z)};
}

} // namespace

void DeadReckonSender::OnFirstFrame() {
    StartRoutine(Stream());
}

Routine DeadReckonSender::Stream() {
    co_await NextFrame();
    _networkEntity = Find<NetworkEntity>();
    _physicsBody = Find<Rigidbody>();
    const float period = Find<Vehicle>() ? SendPeriodSecondsVehicles : SendPeriodSecondsSoldiers;
    while (true) {
        co_await Yielders::WaitSeconds(period);
        // Without an entity there is no address to send to, so the routine just keeps waiting.
        if (_networkEntity) Send();
    }
}

void DeadReckonSender::Send() {
    const Vec3 position = Object().Position();
    const Vec3 eulers = Object().LocalEuler();

    DeadReckonNetworkMessage& message = GetNetworkMessage();
    message.Position = position;
    message.Eulers = Object().Euler();
    // The message object is reused between sends, so old speeds must be cleared; the first send
    // has no earlier pose to derive new ones from.
    message.Velocity = message.AngularVelocity = {};
    if (!IsZero(_previousPosition)) {
        const float seconds = Time::Now() - _previousSendTime;
        // Without a rigid body this is the average since the last send: 1 unit moved in 0.2
        // seconds gives 5 a second.
        message.Velocity =
            _physicsBody ? _physicsBody->Velocity() : (position - _previousPosition) / seconds;
        message.AngularVelocity = ShortestTurn(_previousEulers, eulers) / seconds;
    }
    _networkEntity->SendMessage(message);

    _previousPosition = position;
    _previousEulers = eulers;
    _previousSendTime = Time::Now();
}

DeadReckonNetworkMessage& HumanDeadReckonSender::GetNetworkMessage() const {
    return NetworkMessageRegistry::GetNetworkMessage<HumanDeadReckonNetworkMessage>();
}

void VehicleDeadReckonSender::OnCreated() {
    _turret = FindBelow<Turret>();
}

DeadReckonNetworkMessage& VehicleDeadReckonSender::GetNetworkMessage() const {
    auto& message = NetworkMessageRegistry::GetNetworkMessage<VehicleDeadReckonNetworkMessage>();
    if (_turret) {
        message.TurretAngle = _turret->TurretAngle();
        message.TurretAngularVelocity = _turret->RotationVelocity();
    }
    return message;
}

} // namespace Zelkova
