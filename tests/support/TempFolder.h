#pragma once

#include "engine/core/TemporaryFolder.h"

namespace support {

using TempFolder = engine::TemporaryFolder;

} // namespace support
