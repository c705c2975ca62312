#pragma once

#include "assets/driver/BakeJob.h"

namespace assets {

/// Bakes each entry of a recipe book into textures/NAME.png.
void BakeTextures(BakeJob& job);

} // namespace assets
