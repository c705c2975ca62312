#pragma once

namespace engine {
class Canvas;
}

/// Keeps the pointer events of a scene's world-space panels tied to the main camera, which a
/// user-made scenario replaces after the panels have started.
namespace Zelkova::CanvasTuner {

/// Tunes the canvas in the next frame, and again after every change of the main camera.
void TuneCanvas(engine::Canvas* canvas);
/// Gives a world-space canvas the main camera now.
void Tune(engine::Canvas* canvas);
/// Forgets every canvas.
void Reset();

} // namespace Zelkova::CanvasTuner
