/*
 * Advances a 64-bit state by one linear step per draw and derives each float, integer and point
 * from the mixed 32 bits. Since results depend on the draws before them, adding or reordering
 * draws shifts everything that follows from the same source.
 */
#include "engine/core/Random.h"

#include <bit>

namespace engine {

RandomSource::RandomSource(std::uint64_t seed) {
    Bits();
    _state += seed;
    Bits();
}

std::uint32_t RandomSource::Bits() {
    const std::uint64_t state = _state;
    _state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    const auto mixed = static_cast<std::uint32_t>((state ^ state >> 18) >> 27);
    return std::rotr(mixed, static_cast<int>(state >> 59));
}

float RandomSource::Value() {
    // 24 bits are as many as a float holds exactly.
    return static_cast<float>(Bits() >> 8) * 0x1p-24f;
}

float RandomSource::Range(float min, float max) {
    return LerpUnclamped(min, max, Value());
}

int RandomSource::Range(int min, int max) {
    // An empty range consumes no draw, so the sequence stays where it was.
    if (max <= min) return min;
    const auto count = static_cast<std::uint64_t>(std::int64_t{max} - min);
    // Scales 32 random bits to the count and keeps the upper half: with a count of 6, 0x80000000
    // gives 3. The 64-bit count also fits ranges wider than an int.
    return static_cast<int>(min + static_cast<std::int64_t>(Bits() * count >> 32));
}

Vec2 RandomSource::InsideUnitCircle() {
    // Area grows with the square of the radius; without the root, points would crowd the centre.
    // The cube root below does the same for volume.
    const float radius = std::sqrt(Value());
    const float angle = Range(0.0f, 2.0f * Pi);
    return Vec2(std::cos(angle), std::sin(angle)) * radius;
}

Vec3 RandomSource::InsideUnitSphere() {
    const float radius = std::cbrt(Value());
    return OnUnitSphere() * radius;
}

Vec3 RandomSource::OnUnitSphere() {
    // Every slice of a sphere has the same area, so the height is uniform.
    const float height = Range(-1.0f, 1.0f);
    const float angle = Range(0.0f, 2.0f * Pi);
    const float radius = std::sqrt(1.0f - height * height);
    return {radius * std::cos(angle), height, radius * std::sin(angle)};
}

RandomSource& Random() {
    static RandomSource source;
    return source;
}

} // namespace engine
