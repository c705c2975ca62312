#pragma once

#include "engine/scene/Routine.h"

#include <cmath>

namespace Zelkova::Yielders {

/// A wait rounded down to whole tenths of a second; below a tenth it lasts until the next frame.
inline engine::Seconds WaitSeconds(float seconds) {
    // The product must round to a float: as a double, 0.7f * 10 falls just short of 7.
    return engine::Seconds(std::floor(seconds * 10.0f) / 10.0f);
}

} // namespace Zelkova::Yielders
