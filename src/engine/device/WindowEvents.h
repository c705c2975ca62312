#pragma once

namespace engine {

/// What happened to the window since the last frame, besides input.
struct WindowEvents {
    bool isCloseRequested = false;
};

/// Empties the desktop window's event queue into `InputFeed`, and captures or releases the mouse
/// as `Input` asks. Call it once a frame, before the frame runs, while a window is open.
WindowEvents PumpWindowEvents();

} // namespace engine
