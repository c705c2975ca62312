#pragma once

#include "engine/scene/Component.h"

namespace engine {
class Rigidbody;
}

namespace Zelkova {

class DeadReckonNetworkMessage;
class NetworkEntity;
class Turret;

/// Streams the motion of one of this client's units to its copy on the other.
class DeadReckonSender : public engine::Component {
protected:
    /// The message to send, with whatever it holds beyond the unit's motion filled in.
    virtual DeadReckonNetworkMessage& GetNetworkMessage() const = 0;

private:
    void OnFirstFrame() override;
    engine::Routine Stream();
    void Send();

    engine::Ref<NetworkEntity> _networkEntity;
    engine::Ref<engine::Rigidbody> _physicsBody;
    /// Zero before the first send.
    engine::Vec3 _previousPosition{};
    engine::Vec3 _previousEulers{};
    float _previousSendTime = 0.0f;
};

class HumanDeadReckonSender : public DeadReckonSender {
    DeadReckonNetworkMessage& GetNetworkMessage() const override;
};

class VehicleDeadReckonSender : public DeadReckonSender {
    void OnCreated() override;
    DeadReckonNetworkMessage& GetNetworkMessage() const override;

    engine::Ref<Turret> _turret;
};

} // namespace Zelkova
