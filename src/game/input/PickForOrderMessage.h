#pragma once

#include "engine/core/Math.h"
#include "game/battle/units/Order.h"

#include <functional>

namespace Zelkova {

/// Begins or ends the wait for the player to point at the place that an order is about.
struct PickForOrderMessage {
    bool IsActive = false;
    /// Receives the point.
    std::function<void(engine::Vec3)> PickHandler;
    Zelkova::Order Order = Zelkova::Order::SecureObjective;
};

} // namespace Zelkova
