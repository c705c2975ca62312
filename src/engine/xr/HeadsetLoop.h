#pragma once

#include <memory>
#include <vector>

namespace engine {

class Renderer;

/// What the runtime was handed, for judging how steadily the headset is fed.
struct HeadsetStatistics {
    /// "glx" or "egl".
    const char* binding = "";
    /// Frames ended with the runtime that it meant to show.
    int frames = 0;
    /// Of those, the frames whose two eyes were drawn afresh and handed over.
    int bothEyes = 0;
    /// OpenXR calls that failed.
    int failedCalls = 0;
    /// Wall-clock seconds between the ends of those frames.
    std::vector<double> gaps;
};

/// Plays the current `World` in an OpenXR headset, at the pace that the runtime sets. While it
/// lives it is the current `Headset`, and the world is paused whenever the game lacks the focus.
class HeadsetLoop {
public:
    /// While a scene is built, the runtime gets a fresh picture this often, in wall-clock seconds.
    static constexpr double LoadingFrameSeconds = 0.05;

    /// Works on the current OpenGL context. Throws an `Error` of one line when there is no headset.
    explicit HeadsetLoop(Renderer& renderer, double loadingFrameSeconds = LoadingFrameSeconds);
    ~HeadsetLoop();

    /// Plays and draws one frame, or idles a moment while the runtime wants none. The renderer is
    /// left with the left eye's picture. Returns false once the runtime has ended the game or gone.
    bool RunFrame();

    const HeadsetStatistics& Statistics() const;

private:
    class Session;

    std::unique_ptr<Session> _session;
};

} // namespace engine
