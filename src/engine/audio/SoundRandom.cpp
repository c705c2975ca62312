/*
 * Keeps one generator, built on the first call and shared by later ones.
 */
#include "engine/audio/SoundRandom.h"

namespace engine {

RandomSource& SoundRandom() {
    static RandomSource source;
    return source;
}

} // namespace engine
