#pragma once

#include "engine/core/Math.h"

namespace Zelkova::InputUtility {

/// 0 within the dead zone, and from its edge on rising evenly to ±1.
inline float AdjustForDeadZone(float input, float deadZone) {
    const float clamped = std::clamp(input, -1.0f, 1.0f);
    if (std::abs(clamped) < deadZone) return 0.0f;
    return (clamped - deadZone * engine::Sign(clamped)) / (1.0f - deadZone);
}

} // namespace Zelkova::InputUtility
