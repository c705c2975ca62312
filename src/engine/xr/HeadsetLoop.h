#pragma once

#include <memory>

namespace engine {

class Renderer;

/// Plays the current `World` in an OpenXR headset, at the pace that the runtime sets. While it
/// lives it is the current `Headset`, and the world is paused whenever the game lacks the focus.
class HeadsetLoop {
public:
    /// Works on the current OpenGL context. Throws an `Error` of one line when there is no headset.
    explicit HeadsetLoop(Renderer& renderer);
    ~HeadsetLoop();

    /// Plays and draws one frame, or idles a moment while the runtime wants none. The renderer is
    /// left with the left eye's picture. Returns false once the runtime has ended the game or gone.
    bool RunFrame();

private:
    class Session;

    std::unique_ptr<Session> _session;
};

} // namespace engine
