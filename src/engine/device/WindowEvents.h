#pragma once

struct SDL_Window;

namespace engine {

/// What happened to the window since the last frame, besides input.
struct WindowEvents {
    bool isCloseRequested = false;
};

/// Empties the event queue into `InputFeed`, and captures or releases the mouse as `Input` asks.
/// Call it once a frame, before the frame runs, while `window` is open. The events of other windows
/// in the process, such as those that a headset's runtime opens, are dropped unheard.
WindowEvents PumpWindowEvents(SDL_Window* window);

} // namespace engine
