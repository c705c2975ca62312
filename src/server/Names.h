#pragma once

#include "engine/names/Names.h"

namespace server {

/// The game shows another player's name by the same rules as the service stores it.
namespace Names = engine::Names;

} // namespace server
