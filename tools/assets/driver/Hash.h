#pragma once

#include <cstdint>
#include <string_view>

namespace assets {

/// 64-bit FNV-1a: the same on every machine, unlike std::hash.
constexpr std::uint64_t HashBytes(std::string_view bytes) {
    std::uint64_t hash = 0xcbf29ce484222325;
    for (const char byte : bytes)
        hash = (hash ^ static_cast<std::uint8_t>(byte)) * 0x100000001b3;
    return hash;
}

/// A number in [-1, 1) that depends on its arguments alone, so that an edit to one part of a
/// recipe leaves the random detail of all others as it was.
constexpr float SignedHash(std::uint32_t seed, int a, int b = 0, int c = 0) {
    std::uint32_t hash = seed;
    for (const int value : {a, b, c}) {
        hash = (hash ^ static_cast<std::uint32_t>(value)) * 0x9e3779b1u + 0x7f4a7c15u;
        hash = (hash ^ (hash >> 15)) * 0x85ebca6bu;
        hash ^= hash >> 13;
    }
    return static_cast<float>(hash >> 8) / static_cast<float>(1 << 23) - 1.0f;
}

} // namespace assets
