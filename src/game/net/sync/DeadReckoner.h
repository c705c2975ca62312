#pragma once

#include "engine/scene/Component.h"

namespace Zelkova {

class DeadReckonNetworkMessage;

/// Moves the copy of an opponent's unit: it jumps to each pose received and carries on at that
/// pose's speeds until the next, however long that takes.
class DeadReckoner : public engine::Component {
public:
    void HandleNetworkMessage(const DeadReckonNetworkMessage& message);

private:
    void OnFrame() override;

    engine::Vec3 _velocity{};
    /// Euler angles a second, about its own axes.
    engine::Vec3 _angularVelocity{};
};

} // namespace Zelkova
