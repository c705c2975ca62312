#pragma once

#include "assets/driver/BakeJob.h"
#include "assets/texture/Portrait.h"

namespace assets {

/// Shows the models or pictures of the job's recipe side by side, for a designer to judge, and logs
/// each model's triangles, bounds and pivots. Without `names` it shows them all.
Canvas DrawContactSheet(BakeJob& job, std::vector<std::string> names, const PortraitView& view);

} // namespace assets
