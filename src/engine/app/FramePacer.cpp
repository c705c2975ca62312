#include "engine/app/FramePacer.h"

#include "engine/scene/World.h"

namespace engine {

int FramePacer::TakeDueFrames(double seconds) {
    // A display's refresh jitters about the frame's time; without slack it would get 0, 2, 0, 2.
    constexpr double Slack = World::FrameSeconds / 4;
    int frames = 0;
    for (; _nextFrameTime <= seconds + Slack && frames < MaxFramesPerPicture; ++frames) {
        _nextFrameTime += World::FrameSeconds;
    }
    if (_nextFrameTime < seconds) _nextFrameTime = seconds + World::FrameSeconds;
    return frames;
}

} // namespace engine
