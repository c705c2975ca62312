/*
 * Plays the world in a window in step with the wall clock. Each turn of the loop takes in the
 * window's events, asks the pacer how many frames are due, steps the world that many times and
 * then draws one picture. When no frame is due, it sleeps until the next one instead of drawing
 * the same picture again.
 */
#include "engine/app/DesktopLoop.h"

#include "engine/app/FramePacer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Stopwatch.h"
#include "engine/device/Input.h"
#include "engine/device/WindowEvents.h"
#include "engine/render/Graphics.h"
#include "engine/render/Renderer.h"
#include "engine/render/Surface.h"
#include "engine/scene/World.h"

#include <thread>

namespace engine {

void RunOnDesktop(const std::string& title, Int2 size) {
    Window window(title, size);
    Renderer renderer;
    World::Get<AudioSystem>().OpenSoundCard();

    World& world = World::Current();
    const Graphics& graphics = Graphics::Get();
    const Stopwatch clock;
    // The closure holds its own copy of the stopwatch, so it does not depend on this function's
    // local variable.
    world.GetClock().realTime = [clock] { return clock.Seconds(); };

    // The window's events include SIGINT and SIGTERM, as requests to close.
    for (FramePacer pacer; !world.IsQuitRequested() && !PumpWindowEvents().isCloseRequested;) {
        InputFeed::SetScreenSize(Vec2(window.Size()));
        const int frames = pacer.TakeDueFrames(clock.Seconds());
        for (int frame = 0; frame < frames && !world.IsQuitRequested(); ++frame) {
            world.Step();
        }
        if (frames == 0) {
            const std::chrono::duration<double> idle(pacer.NextFrameTime() - clock.Seconds());
            std::this_thread::sleep_for(idle);
            continue;
        }
        renderer.Draw(window.Size());
        renderer.Show(window.Size());
        window.Present(graphics.IsVerticalSyncOn());
    }
}

} // namespace engine
