#pragma once

#include "engine/core/Geometry.h"
#include "engine/render/DrawStats.h"
#include "engine/render/assets/Image.h"

#include <memory>
#include <span>

namespace engine {

/// One eye of a headset, relative to the camera that stands for the head.
struct Eye {
    Vec3 position{};
    Quat rotation = NoRotation;
    /// The edges of its picture on a plane one metre ahead.
    Rect window;
};

/// Turns what `Graphics` lists into pictures. It is the only user of OpenGL, and it changes nothing
/// in the scene but through the handlers of `Graphics::PictureComing`. It needs a `World` to work
/// in and a `Surface` that outlives it.
class Renderer {
public:
    Renderer();
    ~Renderer();

    /// Draws a picture of the screen's camera, or only the screen-space overlays if there is none.
    DrawStats Draw(Int2 size);
    /// Draws what each eye sees into one picture, side by side from the left, each of `eyeSize`.
    /// What the eyes share, from the shadows to the panels, is worked out once for them all.
    DrawStats Draw(Int2 eyeSize, std::span<const Eye> eyes);
    /// A timely picture leaves out what a new scene has not yet made ready, where another waits for
    /// it: for a display that must be fed on time.
    void SetTimely(bool isTimely);
    /// Whether a timely picture would leave out a new scene's ground, which is still being made.
    bool IsAwaitingGround() const;
    /// A veiled picture is black but for the screen-space overlays, as if behind an opaque fade.
    void SetVeiled(bool isVeiled);

    // These take the picture last drawn.

    /// Shows its first eye, or all of it when it is no headset's, over the whole surface: scaled
    /// to fill it without distortion, and cut off where the two differ in shape.
    void Show(Int2 surfaceSize);
    /// Copies an eye into an OpenGL texture of its size, whose values are then sRGB-encoded.
    void CopyToTexture(unsigned texture, int eye = 0);
    /// All eyes side by side.
    Image Capture();
    /// Waits until it is finished, for measuring.
    void Finish();

private:
    class Pipeline;

    std::unique_ptr<Pipeline> _pipeline;
};

} // namespace engine
