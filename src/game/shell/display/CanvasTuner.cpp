/*
 * Keeps a list of canvases and gives the main camera to those in world space. Registering a canvas
 * schedules a tune for it alone, and a main camera message schedules one for the whole list, both
 * a frame later. The routines run on the application object, so they do not depend on the object
 * that asked for them.
 */
#include "game/shell/display/CanvasTuner.h"

#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "game/shell/Messages.h"
#include "game/velagui/VelaApplication.h"

namespace Zelkova::CanvasTuner {

using namespace engine;

namespace {

Routine TuneNextFrame(Ref<Canvas> canvas) {
    co_await NextFrame();
    Tune(canvas);
}

struct TunedCanvases : System {
    std::vector<Ref<Canvas>> canvases;

    void HandleCameraChanged() { VelaApplication::Instance().StartApplicationRoutine(TuneAll()); }

    Routine TuneAll() {
        co_await NextFrame();
        std::ranges::for_each(canvases, Tune);
    }
};

} // namespace

void TuneCanvas(Canvas* canvas) {
    if (!canvas) return;
    auto& tuned = World::Get<TunedCanvases>();
    // Erasing first keeps a canvas in the list once, however often it is registered.
    std::erase(tuned.canvases, canvas);
    tuned.canvases.push_back(canvas);
    Messages::Subscribe<MainCameraChangedMessage>(&tuned, &TunedCanvases::HandleCameraChanged);
    VelaApplication::Instance().StartApplicationRoutine(TuneNextFrame(canvas));
}

void Tune(Canvas* canvas) {
    if (canvas && canvas->IsWorldSpace()) canvas->SetEventCamera(Camera::Main());
}

void Reset() {
    auto& tuned = World::Get<TunedCanvases>();
    Messages::Unsubscribe<MainCameraChangedMessage>(&tuned, &TunedCanvases::HandleCameraChanged);
    tuned.canvases.clear();
}

} // namespace Zelkova::CanvasTuner
