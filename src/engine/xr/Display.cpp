/*
 * Runs a stereo headset's frames through OpenXR, with OpenGL textures as the pictures. The
 * constructor settles one size for both eyes and makes a swapchain for each. Waiting then fills
 * `_frame`, whose display time and wish for pictures hold until the frame is ended. Submitting
 * begins the frame, locates the eyes, draws them and hands them over if they are wanted, and ends
 * the frame. `_views` outlives the frame, so one that draws nothing can show the last pictures
 * again.
 */
#include "engine/xr/Display.h"

#include "engine/core/Error.h"
#include "engine/render/Renderer.h"

namespace engine::xr {

Display::Display(const Connection& connection, XrSpace space)
    : _session(connection.Session()), _space(space) {
    // OpenXR reads each element's `type` before filling it in, so the list is made of blanks that
    // already carry it.
    const auto eyes =
        Enumerate("ask for the headset's displays",
                  XrViewConfigurationView{XR_TYPE_VIEW_CONFIGURATION_VIEW}, [&](auto... list) {
                      return xrEnumerateViewConfigurationViews(
                          connection.Instance(), connection.System(), StereoViews, list...);
                  });
    if (eyes.size() != _swapchains.size()) throw Error("The headset does not have two displays");
    // The first eye's recommendation serves both, since the renderer draws the two at a single
    // size.
    _eyeSize = Int2(eyes[0].recommendedImageRectWidth, eyes[0].recommendedImageRectHeight);

    const auto formats =
        Enumerate("ask for the headset's picture formats", std::int64_t{},
                  [&](auto... list) { return xrEnumerateSwapchainFormats(_session, list...); });
    if (std::ranges::count(formats, GL_SRGB8_ALPHA8) == 0)
        throw Error("The headset takes no sRGB pictures");
    // Only now, because `CreateSwapchain` reads `_eyeSize` and asks for the format just checked.
    for (Swapchain& swapchain : _swapchains) {
        swapchain = CreateSwapchain();
    }
}

void Display::Wait() {
    const XrFrameWaitInfo info{XR_TYPE_FRAME_WAIT_INFO};
    Check(xrWaitFrame(_session, &info, &_frame), "wait for the headset");
}

bool Display::Submit(Renderer& renderer, const TrackedPose& head) {
    BeginFrame();
    const XrViewLocateInfo info{.type = XR_TYPE_VIEW_LOCATE_INFO,
                                .viewConfigurationType = StereoViews,
                                .displayTime = Time(),
                                .space = _space};
    XrViewState state{XR_TYPE_VIEW_STATE};
    std::array<XrView, 2> views{{{XR_TYPE_VIEW}, {XR_TYPE_VIEW}}};
    std::uint32_t count = 0;
    Check(xrLocateViews(_session, &info, &state, views.size(), &count, views.data()),
          "locate the eyes");

    // Without a valid orientation nothing is drawn, and the pictures handed over last, if there
    // are any, stay up.
    const bool isDrawn =
        _frame.shouldRender && state.viewStateFlags & XR_VIEW_STATE_ORIENTATION_VALID_BIT;
    if (isDrawn) {
        Draw(renderer, views, head);
        _hasPictures = true;
    }
    // Ended even when nothing was drawn, because OpenXR wants each begun frame ended.
    EndFrame();
    return isDrawn;
}

Display::Swapchain Display::CreateSwapchain() const {
    const XrSwapchainCreateInfo info{.type = XR_TYPE_SWAPCHAIN_CREATE_INFO,
                                     .usageFlags = XR_SWAPCHAIN_USAGE_COLOR_ATTACHMENT_BIT,
                                     .format = GL_SRGB8_ALPHA8,
                                     .sampleCount = 1,
                                     .width = static_cast<std::uint32_t>(_eyeSize.x),
                                     .height = static_cast<std::uint32_t>(_eyeSize.y),
                                     .faceCount = 1,
                                     .arraySize = 1,
                                     .mipCount = 1};
    Swapchain swapchain;
    Check(xrCreateSwapchain(_session, &info, &swapchain.handle), "make the eyes' pictures");
    swapchain.images = Enumerate(
        "make the eyes' pictures", XrSwapchainImageOpenGLKHR{XR_TYPE_SWAPCHAIN_IMAGE_OPENGL_KHR},
        [&](std::uint32_t capacity, std::uint32_t* count, XrSwapchainImageOpenGLKHR* images) {
            // The call takes the header common to all graphics APIs; the `type` in each blank
            // tells the runtime that these are OpenGL images.
            return xrEnumerateSwapchainImages(
                swapchain.handle, capacity, count,
                reinterpret_cast<XrSwapchainImageBaseHeader*>(images));
        });
    return swapchain;
}

void Display::Draw(Renderer& renderer, const std::array<XrView, 2>& views,
                   const TrackedPose& head) {
    std::array<Eye, 2> eyes;
    for (std::size_t eye = 0; eye < eyes.size(); ++eye) {
        const XrFovf& fov = views[eye].fov;
        // Both poses are in `_space`, so this leaves the eye's offset from the head. With an
        // unturned head at (0, 1.6, 0), an eye at (-0.03, 1.6, 0) becomes (-0.03, 0, 0).
        const TrackedPose pose = RelativeTo(head, FromXr(views[eye].pose));
        // The angles are signed, left and down usually negative. A view of 45 degrees to each side
        // gives a window from (-1, -1) to (1, 1) at distance one.
        eyes[eye] = {pose.position, pose.rotation,
                     Rect{{std::tan(fov.angleLeft), std::tan(fov.angleDown)},
                          {std::tan(fov.angleRight), std::tan(fov.angleUp)}}};
    }
    renderer.Draw(_eyeSize, eyes);
    for (std::size_t eye = 0; eye < eyes.size(); ++eye) {
        HandOver(renderer, eye, views[eye]);
    }
}

void Display::HandOver(Renderer& renderer, std::size_t eye, const XrView& view) {
    const Swapchain& swapchain = _swapchains[eye];
    const XrSwapchainImageAcquireInfo acquire{XR_TYPE_SWAPCHAIN_IMAGE_ACQUIRE_INFO};
    const XrSwapchainImageWaitInfo wait{.type = XR_TYPE_SWAPCHAIN_IMAGE_WAIT_INFO,
                                        .timeout = XR_INFINITE_DURATION};
    const XrSwapchainImageReleaseInfo release{XR_TYPE_SWAPCHAIN_IMAGE_RELEASE_INFO};
    std::uint32_t index = 0;
    // The order is OpenXR's: acquiring picks the image, waiting lasts until the runtime has
    // finished reading it, and releasing gives it back to be shown. An expired timeout counts as
    // success and would pass `Check`, so the wait has no limit.
    Check(xrAcquireSwapchainImage(swapchain.handle, &acquire, &index), "draw for the headset");
    Check(xrWaitSwapchainImage(swapchain.handle, &wait), "draw for the headset");
    renderer.CopyToTexture(swapchain.images.at(index).image, static_cast<int>(eye));
    Check(xrReleaseSwapchainImage(swapchain.handle, &release), "draw for the headset");

    // Keeps the runtime's own pose rather than the one relative to the head, since the layer is
    // placed in `_space`. A repeated picture thus stays where it was drawn for.
    _views[eye] = {.type = XR_TYPE_COMPOSITION_LAYER_PROJECTION_VIEW,
                   .pose = view.pose,
                   .fov = view.fov,
                   .subImage = {swapchain.handle, {{}, {_eyeSize.x, _eyeSize.y}}}};
}

void Display::BeginFrame() const {
    const XrFrameBeginInfo info{XR_TYPE_FRAME_BEGIN_INFO};
    Check(xrBeginFrame(_session, &info), "begin the headset's frame");
}

void Display::EndFrame() const {
    const XrCompositionLayerProjection layer{.type = XR_TYPE_COMPOSITION_LAYER_PROJECTION,
                                             .space = _space,
                                             .viewCount = static_cast<std::uint32_t>(_views.size()),
                                             .views = _views.data()};
    const auto* const header = reinterpret_cast<const XrCompositionLayerBaseHeader*>(&layer);
    // Before the first pictures `_views` names no swapchain, so the frame is ended with no layers,
    // as it is when the runtime will not show it.
    const bool isShown = _hasPictures && _frame.shouldRender;
    const XrFrameEndInfo info{.type = XR_TYPE_FRAME_END_INFO,
                              .displayTime = Time(),
                              .environmentBlendMode = XR_ENVIRONMENT_BLEND_MODE_OPAQUE,
                              .layerCount = isShown ? 1u : 0u,
                              .layers = isShown ? &header : nullptr};
    Check(xrEndFrame(_session, &info), "end the headset's frame");
}

} // namespace engine::xr
