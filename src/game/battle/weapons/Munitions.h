#pragma once

#include <array>
#include <cstdint>

namespace Zelkova {

// Both travel in two-player messages, so a received value may be any byte.

enum class MunitionType : std::uint8_t { Ap, He, Heat, None };
constexpr auto EnumNames(MunitionType) {
    return std::array{"Ap", "He", "Heat", "None"};
}

enum class ImpactType : std::uint8_t { Terrain, Metal, Flesh, Wood, PenetrateArmor, Water };
constexpr auto EnumNames(ImpactType) {
    return std::array{"Terrain", "Metal", "Flesh", "Wood", "PenetrateArmor", "Water"};
}

} // namespace Zelkova
