#pragma once

#include <array>

namespace Zelkova {

enum class GameMode {
    /// A built-in or user-made scenario against the computer.
    Solo,
    /// Two players, over the relay.
    Multiplayer
};

constexpr auto EnumNames(GameMode) {
    return std::array{"Solo", "Multiplayer"};
}

} // namespace Zelkova
