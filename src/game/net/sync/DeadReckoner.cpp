/*
 * Applies each received pose outright, then extrapolates from its speeds every frame. Both speeds
 * start at zero, so the object stays put until the first message.
 */
#include "game/net/sync/DeadReckoner.h"

#include "game/net/wire/NetworkMessages.h"

namespace Zelkova {

using namespace engine;

void DeadReckoner::HandleNetworkMessage(const DeadReckonNetworkMessage& message) {
    Object().SetPose(message.Position, FromEuler(message.Eulers));
    _velocity = message.Velocity;
    _angularVelocity = message.AngularVelocity;
}

void DeadReckoner::OnFrame() {
    Object().SetPosition(Object().Position() + _velocity * Time::Delta());
    Object().Rotate(_angularVelocity * Time::Delta());
}

} // namespace Zelkova
