#include "playtest/Stage.h"

#include "engine/core/Error.h"
#include "engine/core/Files.h"
#include "engine/render/assets/Image.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/services/Online.h"

#include <thread>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace playtest {

using namespace engine;

namespace {

/// A headset's pair of eyes, 64 mm apart, each seeing further to its own side.
std::array<Eye, 2> HeadsetEyes() {
    const auto window = [](float left, float right) {
        return Rect{{std::tan(left), std::tan(-0.75f)}, {std::tan(right), std::tan(0.75f)}};
    };
    return {Eye{.position = {-0.032f, 0.0f, 0.0f}, .window = window(-0.8f, 0.7f)},
            Eye{.position = {0.032f, 0.0f, 0.0f}, .window = window(-0.7f, 0.8f)}};
}

} // namespace

void Stage::Step() {
    if (World::Current().IsQuitRequested()) throw Error("the game has quit");
    const Stopwatch stopwatch;
    World::Current().Step();
    _statistics.RecordFrame(stopwatch.Seconds());
    if (_settings.drawsEveryFrame) Draw();
    KeepPace();
}

void Stage::Play(float seconds) {
    PlayUntil([] { return false; }, seconds);
}

bool Stage::PlayUntil(const std::function<bool()>& condition, float seconds) {
    for (long frames = std::lround(seconds / World::FrameSeconds); !condition(); --frames) {
        if (frames <= 0) return false;
        Step();
    }
    return true;
}

void Stage::SaveScreenshot(const std::filesystem::path& file) {
    // As in the game, whose window shows nothing before the first frame has run.
    if (Time::Frame() == 0) Step();
    Draw();
    Files::Write(file, _renderer->Capture().EncodePng());
#ifdef __GLIBC__
    // The picture and its encoding are the play-tester's own: megabytes that would stay in memory,
    // in holes of the game's heap, and count as the game's in the next census.
    malloc_trim(0);
#endif
}

void Stage::Draw() {
    if (!_renderer) {
        _surface.emplace(_settings.size);
        _renderer.emplace();
    }
    const Stopwatch stopwatch;
    const std::array<Eye, 2> eyes = HeadsetEyes();
    const DrawStats cost =
        _settings.eyes == 0
            ? _renderer->Draw(_settings.size)
            : _renderer->Draw(_settings.size, std::span(eyes).first(_settings.eyes));
    _renderer->Finish();
    _statistics.RecordPicture(stopwatch.Seconds(), cost);
}

void Stage::KeepPace() {
    // The game stands still while a server answers, so a seed plays the same on a busy machine.
    if (!_settings.isRealTime) return Online::Http().AwaitAnswers();

    constexpr double LongestCatchUp = 0.25;
    const double now = _wallClock.Seconds();
    _nextFrameTime = std::max(_nextFrameTime + World::FrameSeconds, now - LongestCatchUp);
    std::this_thread::sleep_for(std::chrono::duration<double>(_nextFrameTime - now));
}

} // namespace playtest
