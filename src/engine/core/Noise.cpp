#include "engine/core/Noise.h"

#include <stb_perlin.h>

namespace engine {

float Noise(float x, float y, int seed) {
    // Gradient noise is zero on the lattice; a slice between two planes avoids that pattern.
    constexpr float Slice = 0.37f;
    return 0.5f + 0.6f * stb_perlin_noise3_seed(x, y, Slice, 0, 0, 0, seed);
}

float FractalNoise(float x, float y, int octaves, int seed) {
    float sum = 0.0f;
    float total = 0.0f;
    float frequency = 1.0f;
    for (int octave = 0; octave < octaves; ++octave) {
        sum += Noise(x * frequency, y * frequency, seed + octave) / frequency;
        total += 1.0f / frequency;
        frequency *= 2.0f;
    }
    return total > 0.0f ? sum / total : 0.5f;
}

} // namespace engine
