/*
 * Drains SDL's event queue once a frame and translates it for `InputFeed`. Each event is first
 * matched to a window, then handed by its type to a small feeder that converts SDL's key codes and
 * top-down coordinates into the engine's keys and bottom-up ones. Closing is the one thing
 * reported to the caller instead. Mouse capture is set last, from what `Input` then says.
 */
#include "engine/device/WindowEvents.h"

#include "engine/device/Input.h"

#include <SDL.h>

namespace engine {
namespace {

std::optional<Key> KeyAt(SDL_Scancode code) {
    // Both enumerations list the letters in a row, so an offset is enough: C lies two past A in
    // each. Scancodes name places on the keyboard, so the player's layout doesn't matter.
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) {
        return static_cast<Key>(static_cast<int>(Key::A) + code - SDL_SCANCODE_A);
    }
    switch (code) {
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_TAB: return Key::Tab;
    case SDL_SCANCODE_ESCAPE: return Key::Escape;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return Key::Enter;
    case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
    case SDL_SCANCODE_DELETE: return Key::Delete;
    case SDL_SCANCODE_HOME: return Key::Home;
    case SDL_SCANCODE_END: return Key::End;
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    case SDL_SCANCODE_UP: return Key::Up;
    case SDL_SCANCODE_DOWN: return Key::Down;
    default: return std::nullopt;
    }
}

std::optional<Key> MouseKey(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT: return Key::MouseLeft;
    case SDL_BUTTON_RIGHT: return Key::MouseRight;
    case SDL_BUTTON_MIDDLE: return Key::MouseMiddle;
    default: return std::nullopt;
    }
}

void FeedKey(std::optional<Key> key, Uint8 state) {
    // Keys and buttons that the engine has no name for are dropped here.
    if (key) InputFeed::SetKey(*key, state == SDL_PRESSED);
}

void FeedMotion(const SDL_MouseMotionEvent& motion) {
    if (Input::IsCursorVisible()) {
        // SDL counts y down from the top: in a window 600 high, a y of 100 becomes 500.
        InputFeed::PlaceCursor({motion.x, Input::ScreenSize().y - static_cast<float>(motion.y)});
    } else {
        // A captured cursor has no useful place, so only the motion counts, its y flipped as well.
        InputFeed::MoveMouse({motion.xrel, -motion.yrel});
    }
}

void FeedFinger(const SDL_TouchFingerEvent& finger) {
    // SDL gives fingers as fractions of the window, from its top left: a y of 0.25 in a height of
    // 600 becomes 450.
    const Vec2 position = Vec2(finger.x, 1.0f - finger.y) * Input::ScreenSize();
    const bool isLifted = finger.type == SDL_FINGERUP;
    InputFeed::SetTouch(finger.fingerId, isLifted ? std::nullopt : std::optional(position));
}

void FeedWindow(const SDL_WindowEvent& event, SDL_Window* window) {
    switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED: InputFeed::SetFocus(true); break;
    case SDL_WINDOWEVENT_FOCUS_LOST: InputFeed::SetFocus(false); break;
    // Showing the window also reports its size, without waiting for a first change of it.
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
        Int2 size;
        // In the units of SDL's mouse coordinates, which `FeedMotion` subtracts from this height.
        SDL_GetWindowSize(window, &size.x, &size.y);
        InputFeed::SetScreenSize(size);
        break;
    }
    default: break;
    }
}

/// Zero for an event that names no window.
Uint32 WindowOf(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: return event.key.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return event.button.windowID;
    case SDL_TEXTINPUT: return event.text.windowID;
    case SDL_MOUSEMOTION: return event.motion.windowID;
    case SDL_MOUSEWHEEL: return event.wheel.windowID;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: return event.tfinger.windowID;
    case SDL_WINDOWEVENT: return event.window.windowID;
    default: return 0;
    }
}

void Feed(const SDL_Event& event, SDL_Window* window) {
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: FeedKey(KeyAt(event.key.keysym.scancode), event.key.state); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: FeedKey(MouseKey(event.button.button), event.button.state); break;
    case SDL_TEXTINPUT: InputFeed::TypeText(event.text.text); break;
    case SDL_MOUSEMOTION: FeedMotion(event.motion); break;
    case SDL_MOUSEWHEEL: InputFeed::TurnWheel({event.wheel.x, event.wheel.y}); break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: FeedFinger(event.tfinger); break;
    case SDL_WINDOWEVENT: FeedWindow(event.window, window); break;
    default: break;
    }
}

} // namespace

WindowEvents PumpWindowEvents(SDL_Window* window) {
    WindowEvents events;
    const Uint32 own = SDL_GetWindowID(window);
    for (SDL_Event event; SDL_PollEvent(&event) != 0;) {
        // Keys and clicks meant for another window must not play the game, nor its size or focus
        // stand for the game's.
        const Uint32 named = WindowOf(event);
        // SDL says quit only as the last window of the process closes, which the game's is not
        // while another such as a headset runtime's is open.
        events.isCloseRequested |=
            event.type == SDL_QUIT || (named == own && event.type == SDL_WINDOWEVENT &&
                                       event.window.event == SDL_WINDOWEVENT_CLOSE);
        // Events without a window pass too, so a touch that SDL ties to none still counts.
        if (named == 0 || named == own) Feed(event, window);
    }
    // Relative mode keeps motion coming when the cursor would have stopped at the screen's edge.
    // Setting it on every call lets it follow changes of focus and cursor visibility.
    SDL_SetRelativeMouseMode(Input::IsMouseCaptured() ? SDL_TRUE : SDL_FALSE);
    return events;
}

} // namespace engine
