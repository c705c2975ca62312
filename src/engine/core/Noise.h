#pragma once

namespace engine {

/// Smooth noise in about 0..1 with features about one unit across. The same arguments always give
/// the same value; `seed` (0..255) picks one of several unrelated fields.
float Noise(float x, float y, int seed = 0);

/// `octaves` layers of noise, each twice as fine and half as strong as the last; about 0..1.
float FractalNoise(float x, float y, int octaves, int seed = 0);

} // namespace engine
