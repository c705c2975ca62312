#pragma once

#include "engine/xr/Connection.h"

#include <array>

namespace engine {
class Renderer;
}

namespace engine::xr {

/// The two eyes' pictures and the runtime's rhythm of frames: each `Wait` is followed by one
/// `Submit`.
class Display {
public:
    /// `space` is the one that the pictures are fixed in.
    Display(const Connection& connection, XrSpace space);

    Int2 EyeSize() const { return _eyeSize; }
    /// When the frame waited for will be seen.
    XrTime Time() const { return _frame.predictedDisplayTime; }
    /// Whether the runtime will show the frame waited for at all.
    bool WantsPictures() const { return _frame.shouldRender; }

    /// Returns when it is time to play the next frame.
    void Wait();
    /// Draws both eyes of a head at `head`, in one picture that the renderer keeps. Returns whether
    /// both were drawn and handed over, which the runtime may not want in this frame.
    bool Submit(Renderer& renderer, const TrackedPose& head);

private:
    struct Swapchain {
        XrSwapchain handle = XR_NULL_HANDLE;
        std::vector<XrSwapchainImageOpenGLKHR> images;
    };

    Swapchain CreateSwapchain() const;
    void Draw(Renderer& renderer, const std::array<XrView, 2>& views, const TrackedPose& head);
    void HandOver(Renderer& renderer, std::size_t eye, const XrView& view);
    void BeginFrame() const;
    void EndFrame() const;

    XrSession _session;
    XrSpace _space;
    Int2 _eyeSize{};
    std::array<Swapchain, 2> _swapchains;
    std::array<XrCompositionLayerProjectionView, 2> _views{};
    bool _hasPictures = false;
    XrFrameState _frame{XR_TYPE_FRAME_STATE};
};

} // namespace engine::xr
