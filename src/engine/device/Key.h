#pragma once

#include <optional>
#include <string_view>

namespace engine {

/// A key of the keyboard, named by its place on a US layout, or a mouse button.
enum class Key {
    // clang-format off
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Space, Tab, Escape, Enter, Backspace, Delete, Home, End, Left, Right, Up, Down,
    MouseLeft, MouseRight, MouseMiddle,
    // clang-format on
};

inline constexpr int KeyCount = static_cast<int>(Key::MouseMiddle) + 1;

/// The key spelled like its enumerator: "W", "Tab", "MouseLeft".
std::optional<Key> KeyNamed(std::string_view name);

/// What a key or button did in the current frame. A quick tap goes down and up in one frame.
struct ButtonState {
    bool isHeld = false;
    bool wentDown = false;
    bool wentUp = false;

    void BeginFrame() { wentDown = wentUp = false; }

    void Set(bool isHeldNow) {
        wentDown |= isHeldNow && !isHeld;
        wentUp |= !isHeldNow && isHeld;
        isHeld = isHeldNow;
    }
};

} // namespace engine
