/*
 * Plays the world in real time, paced either by the wall clock in a window or by the headset's
 * loop, with the window as a mirror. Both ways create the window and the renderer before they turn
 * on the sound and the clock, and check for a request to stop before each turn.
 */
#include "engine/app/MainLoop.h"

#include "engine/app/FramePacer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Stopwatch.h"
#include "engine/device/Input.h"
#include "engine/device/WindowEvents.h"
#include "engine/render/Graphics.h"
#include "engine/render/Renderer.h"
#include "engine/render/Surface.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/xr/HeadsetLoop.h"

#include <thread>

namespace engine {
namespace {

/// Turns on the sound and the wall clock.
Stopwatch GoLive() {
    World::Get<AudioSystem>().OpenSoundCard();
    const Stopwatch clock;
    // The closure copies the stopwatch, so the world's clock and the returned one count from the
    // same start.
    World::Current().GetClock().realTime = [clock] { return clock.Seconds(); };
    return clock;
}

/// The window's events include SIGINT and SIGTERM, as requests to close.
bool ShouldGoOn(const Window& window) {
    // Once the world has asked to quit, the events are not pumped again.
    return !World::Current().IsQuitRequested() &&
           !PumpWindowEvents(window.Handle()).isCloseRequested;
}

} // namespace

void RunOnDesktop(const std::string& title, Int2 size) {
    Window window(title, size);
    Renderer renderer;
    const Stopwatch clock = GoLive();

    World& world = World::Current();
    for (FramePacer pacer; ShouldGoOn(window);) {
        const int frames = pacer.TakeDueFrames(clock.Seconds());
        if (frames == 0) {
            const std::chrono::duration<double> idle(pacer.NextFrameTime() - clock.Seconds());
            std::this_thread::sleep_for(idle);
            continue;
        }

        InputFeed::SetScreenSize(Vec2(window.Size()));
        // A request to quit in one of several due frames keeps the rest from being played.
        for (int frame = 0; frame < frames && !world.IsQuitRequested(); ++frame) {
            world.Step();
        }
        renderer.Draw(window.Size());
        renderer.Show(window.Size());
        window.Present(Graphics::Get().IsVerticalSyncOn());
        ++world.GetClock().picturesShown;
    }
}

void RunInHeadset(const std::string& title, Int2 size) {
    Window window(title, size);
    Renderer renderer;
    HeadsetLoop headset(renderer);
    GoLive();

    // The mirror never waits for the monitor, which would hold back the headset.
    for (std::int64_t shown = Time::Frame(); ShouldGoOn(window) && headset.RunFrame();) {
        // `exchange` stores the new frame number and returns the old one. If they are equal, the
        // world has not moved on and the mirror keeps its picture.
        if (std::exchange(shown, Time::Frame()) == Time::Frame()) continue;
        renderer.Show(window.Size());
        window.Present(false);
    }
}

} // namespace engine
