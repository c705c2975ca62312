#pragma once

#include "engine/core/Json.h"

namespace playtest {

constexpr double BytesPerMegabyte = 1024.0 * 1024.0;

/// What the game holds at one moment: memory, and the count of each kind of thing that could pile
/// up over many scenes. Two taken at the same place in a script differ only by what was kept.
engine::Json TakeCensus();

/// The megabytes that the process has allocated and not freed.
double HeapMegabytes();

} // namespace playtest
