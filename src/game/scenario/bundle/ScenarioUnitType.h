#pragma once

#include <array>

namespace Zelkova {

/// The kinds of unit that a user-made scenario can place and a platoon can buy.
enum class ScenarioUnitType {
    Sherman75,
    Sherman76,
    M8Greyhound,
    USRifle,
    PanzerIV,
    Panther,
    Tiger,
    WehrmachtRifle,
    PAK40
};
constexpr auto EnumNames(ScenarioUnitType) {
    return std::array{"Sherman75", "Sherman76", "M8Greyhound",    "USRifle", "PanzerIV",
                      "Panther",   "Tiger",     "WehrmachtRifle", "PAK40"};
}

} // namespace Zelkova
