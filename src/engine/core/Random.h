#pragma once

#include "engine/core/Math.h"

#include <cstdint>

namespace engine {

/// A seeded source of uniform random numbers (PCG32) that gives the same run on every machine.
class RandomSource {
public:
    explicit RandomSource(std::uint64_t seed = 0);

    std::uint32_t Bits();
    /// In [0, 1).
    float Value();
    float Range(float min, float max);
    /// `max` is excluded; an empty range gives `min`.
    int Range(int min, int max);
    Vec2 InsideUnitCircle();
    Vec3 InsideUnitSphere();
    Vec3 OnUnitSphere();

    /// One element of a list, which must not be empty.
    template <class List>
    const auto& Pick(const List& list) {
        return list[static_cast<std::size_t>(Range(0, static_cast<int>(list.size())))];
    }

private:
    std::uint64_t _state = 0;
};

/// The game's random numbers. Drawing, particles and sound keep sources of their own (sound's is
/// `SoundRandom()`), so that a match goes the same way whether or not anybody watches or hears it.
RandomSource& Random();

} // namespace engine
