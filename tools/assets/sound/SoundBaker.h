#pragma once

#include "assets/driver/BakeJob.h"

namespace assets {

/// Bakes each entry of a recipe book into sounds/NAME.wav.
void BakeSounds(BakeJob& job);

} // namespace assets
