#pragma once

#include "assets/driver/BakeJob.h"

namespace assets {

/// Bakes each entry of a recipe book into models/NAME.glb.
void BakeModels(BakeJob& job);

} // namespace assets
