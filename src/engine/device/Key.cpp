/*
 * Looks a spelled name up in a table whose positions are the enumerators' values.
 */
#include "engine/device/Key.h"

#include <algorithm>
#include <array>

namespace engine {
namespace {

// Must keep the order of `Key`, since a position here is cast straight to an enumerator.
constexpr std::array<std::string_view, KeyCount> KeyNames = {
    // clang-format off
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "Space", "Tab", "Escape", "Enter", "Backspace", "Delete", "Home", "End",
    "Left", "Right", "Up", "Down", "MouseLeft", "MouseRight", "MouseMiddle",
    // clang-format on
};

} // namespace

std::optional<Key> KeyNamed(std::string_view name) {
    const auto found = std::ranges::find(KeyNames, name);
    if (found == KeyNames.end()) return std::nullopt;
    // "Tab" stands after 26 letters and "Space", so it gives 27, `Key::Tab`.
    return static_cast<Key>(found - KeyNames.begin());
}

} // namespace engine
