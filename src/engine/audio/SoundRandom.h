#pragma once

#include "engine/core/Random.h"

namespace engine {

/// The random numbers of what is only heard: which of several clips plays, the gaps between the
/// bursts of a sound, and whatever goes only with a sound, such as tracers that hit nothing. They
/// are apart from the game's `Random()`, so that a match goes the same way whether or not anybody
/// hears it.
RandomSource& SoundRandom();

} // namespace engine
