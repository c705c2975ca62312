#pragma once

namespace engine {

/// Keeps the game at 60 frames a second of real time, however slowly pictures are drawn: a late
/// picture is made up for by playing several frames before the next.
class FramePacer {
public:
    /// Beyond this the game slows down, rather than leap ahead after a stall such as a scene load.
    static constexpr int MaxFramesPerPicture = 12;

    /// How many frames to play now, `seconds` after the start.
    int TakeDueFrames(double seconds);
    /// When the next frame is due.
    double NextFrameTime() const { return _nextFrameTime; }

private:
    double _nextFrameTime = 0.0;
};

} // namespace engine
