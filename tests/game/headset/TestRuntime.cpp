/*
 * Plays the part of an OpenXR runtime in memory, so that game code can run against the real loader
 * without a device. The loader calls xrNegotiateLoaderRuntimeInterface, takes GetInstanceProcAddr
 * from it, and reaches the other functions by name through that. What a test writes into
 * TestRuntime comes back as poses, buttons and session states, while calls made out of order are
 * noted in `complaints`. Session states wait in a queue and take effect when PollEvent hands them
 * out, so the order checks go by what the application has been told. Frames and swapchain images
 * each follow a cycle of three calls, kept by Advance.
 */
#include "game/headset/TestRuntime.h"

#include <epoxy/gl.h>

#define XR_USE_GRAPHICS_API_OPENGL
#include <openxr/openxr_platform.h>

#include <algorithm>
#include <map>

namespace support {

// Built on first use, so the reference below and statics in other source files can call this
// whatever the order of their initialisation.
TestRuntime& TestRuntime::Get() {
    static TestRuntime runtime;
    return runtime;
}

namespace {

// In nanoseconds, as OpenXR counts time; the integer division gives 13,888,888.
constexpr XrDuration FramePeriod = 1'000'000'000 / 72;

/// What any handle points to.
struct Thing {
    // Tells actions and spaces apart later on: GetBoolean looks for "click", LocateSpace for
    // "left" and "right".
    std::string name;
    // Stays 0 for anything but a swapchain.
    GLuint texture = 0;
    /// Of a swapchain: 0 released, 1 acquired, 2 waited for.
    int stage = 0;
};

TestRuntime& runtime = TestRuntime::Get();
// A handle is the address of an element, so elements must not move. A deque keeps them in place
// when it grows at the end, where a vector would leave old handles dangling. Nothing is erased, so
// a handle outlives even the call that destroys it.
std::deque<Thing> things;
// Kept because each state event has to name its session.
XrSession session = XR_NULL_HANDLE;
// The state last handed out by PollEvent, which lags behind what is still queued in
// `runtime.states`.
XrSessionState state = XR_SESSION_STATE_UNKNOWN;
bool hasAskedForRequirements = false;
/// 0 ended, 1 waited for, 2 begun.
int frameStage = 0;

// Stores a new Thing and gives out its address as the handle, whatever OpenXR type that handle
// has.
template <class Handle>
XrResult Make(Handle* handle, std::string name = {}) {
    *handle = reinterpret_cast<Handle>(&things.emplace_back(Thing{std::move(name)}));
    return XR_SUCCESS;
}

// Undoes the cast in Make without any check, so it takes only handles that came from there, not
// null.
template <class Handle>
Thing& Of(Handle handle) {
    return *reinterpret_cast<Thing*>(handle);
}

// A lost instance outranks the order check: the call then fails with the loss and leaves no
// complaint, even if it was also out of order.
XrResult Require(bool holds, const char* call) {
    if (runtime.isLost) return XR_ERROR_INSTANCE_LOST;
    if (!holds) runtime.complaints.push_back(call);
    return holds ? XR_SUCCESS : XR_ERROR_CALL_ORDER_INVALID;
}

/// Checks that a cycle of three calls is at `expected`, and moves it on.
XrResult Advance(int& stage, int expected, const char* call) {
    const bool isInOrder = runtime.isRunning && stage == expected;
    // The next stage follows from the call made, not from the stage found, so one slip does not
    // spoil the calls after it. Beginning a frame at stage 0 is noted once and sets stage 2, and
    // the end that follows counts as in order.
    stage = (expected + 1) % 3;
    return Require(isInOrder, call);
}

// Answers OpenXR's two-step listing. With two elements, capacity 0 yields just the count, capacity
// 1 yields the count and an error with nothing written, and capacity 2 or more fills two.
template <class Element, class Fill>
XrResult List(std::uint32_t size, std::uint32_t capacity, std::uint32_t* count, Element* elements,
              Fill fill) {
    *count = size;
    if (capacity > 0 && capacity < size) return XR_ERROR_SIZE_INSUFFICIENT;
    // `elements` may be null when only the count is asked for, so capacity 0 must skip the loop.
    for (std::uint32_t index = 0; capacity > 0 && index < size; ++index) {
        fill(elements[index], index);
    }
    return XR_SUCCESS;
}

/// Of the hand that a path names; a bare action's is the right one's.
TestRuntime::Hand& HandOf(XrPath path) {
    // A path is the hash of its text, made the same way in StringToPath; the two must change
    // together. Any other path, the null one included, falls to the right hand.
    return path == std::hash<std::string>()("/user/hand/left") ? runtime.left : runtime.right;
}

// A hand that is present still counts as inactive until the application has polled the focused
// state.
bool IsActive(const TestRuntime::Hand& hand) {
    return hand.isPresent && state == XR_SESSION_STATE_FOCUSED;
}

// Serves the calls that change nothing here. Syncing actions takes no snapshot, so GetBoolean and
// GetVector read the hand as it is at that moment, and destroying a session or instance frees
// nothing.
XrResult Succeed() {
    return XR_SUCCESS;
}

XrResult EnumerateExtensions(const char*, std::uint32_t capacity, std::uint32_t* count,
                             XrExtensionProperties* list) {
    return List(2, capacity, count, list, [](XrExtensionProperties& extension, int index) {
        const std::string name = index == 0 ? "XR_KHR_opengl_enable" : "XR_MNDX_egl_enable";
        // The extra character is the terminating zero.
        std::copy_n(name.c_str(), name.size() + 1, extension.extensionName);
        extension.extensionVersion = 1;
    });
}

XrResult CreateInstance(const XrInstanceCreateInfo*, XrInstance* instance) {
    return Make(instance);
}

XrResult GetSystem(XrInstance, const XrSystemGetInfo*, XrSystemId* system) {
    *system = 1;
    return runtime.hasHeadset ? XR_SUCCESS : XR_ERROR_FORM_FACTOR_UNAVAILABLE;
}

// Must be called before CreateSession, which checks the flag set here.
XrResult GetRequirements(XrInstance, XrSystemId, XrGraphicsRequirementsOpenGLKHR* requirements) {
    requirements->minApiVersionSupported = XR_MAKE_VERSION(3, 3, 0);
    requirements->maxApiVersionSupported = XR_MAKE_VERSION(4, 6, 0);
    hasAskedForRequirements = true;
    return XR_SUCCESS;
}

XrResult EnumerateViews(XrInstance, XrSystemId, XrViewConfigurationType, std::uint32_t capacity,
                        std::uint32_t* count, XrViewConfigurationView* list) {
    return List(2, capacity, count, list, [](XrViewConfigurationView& view, int) {
        // EndFrame sizes its pixel buffers by the same constants, so the swapchains are expected
        // to have exactly this size.
        view.recommendedImageRectWidth = view.maxImageRectWidth = TestRuntime::EyeWidth;
        view.recommendedImageRectHeight = view.maxImageRectHeight = TestRuntime::EyeHeight;
    });
}

// Replaces any states left from before, then lets the application poll its way from idle to ready.
// The handle and the queue are set even when the check at the end fails. Of the graphics binding
// in `next`, only its presence is checked.
XrResult CreateSession(XrInstance, const XrSessionCreateInfo* info, XrSession* created) {
    Make(&session);
    *created = session;
    runtime.states = {XR_SESSION_STATE_IDLE, XR_SESSION_STATE_READY};
    return Require(hasAskedForRequirements && info->next, "xrCreateSession");
}

// The application must have polled the ready state first. From here on Advance accepts frame and
// image calls, and three more polls lead to focus.
XrResult BeginSession(XrSession, const XrSessionBeginInfo*) {
    runtime.isRunning = true;
    runtime.states = {XR_SESSION_STATE_SYNCHRONIZED, XR_SESSION_STATE_VISIBLE,
                      XR_SESSION_STATE_FOCUSED};
    return Require(state == XR_SESSION_STATE_READY, "xrBeginSession");
}

// No function here queues the stopping state; it has to be put into `runtime.states` from outside
// and polled before this call.
XrResult EndSession(XrSession) {
    runtime.isRunning = false;
    return Require(state == XR_SESSION_STATE_STOPPING, "xrEndSession");
}

XrResult PollEvent(XrInstance, XrEventDataBuffer* event) {
    if (runtime.isLost) return XR_ERROR_INSTANCE_LOST;
    if (runtime.states.empty()) return XR_EVENT_UNAVAILABLE;
    // Each call hands out one state, and the checks elsewhere move on with it.
    state = runtime.states.front();
    runtime.states.pop_front();
    *reinterpret_cast<XrEventDataSessionStateChanged*>(event) = {
        XR_TYPE_EVENT_DATA_SESSION_STATE_CHANGED, nullptr, session, state};
    return XR_SUCCESS;
}

XrResult CreateReferenceSpace(XrSession, const XrReferenceSpaceCreateInfo*, XrSpace* space) {
    return Make(space, "reference");
}

XrResult CreateActionSpace(XrSession, const XrActionSpaceCreateInfo* info, XrSpace* space) {
    // HandOf returns one of two fields by reference, so comparing addresses tells which hand it
    // chose.
    return Make(space, &HandOf(info->subactionPath) == &runtime.left ? "left" : "right");
}

// Ignores the base space, as all poses share one space. A space not named after a hand is located
// at the head, unturned.
XrResult LocateSpace(XrSpace space, XrSpace, XrTime time, XrSpaceLocation* location) {
    const std::string& name = Of(space).name;
    const bool isAim = name == "left" || name == "right";
    const TestRuntime::Hand& hand = name == "left" ? runtime.left : runtime.right;
    location->pose = isAim ? hand.aim : XrPosef{{0, 0, 0, 1}, runtime.head};
    // An absent or unfocused hand still gets a pose written, but the empty flags mark it as not
    // valid.
    location->locationFlags = isAim && !IsActive(hand) ? 0
                                                       : XR_SPACE_LOCATION_ORIENTATION_VALID_BIT |
                                                             XR_SPACE_LOCATION_POSITION_VALID_BIT;
    // Times from WaitFrame start at one period, so zero shows a time that did not come from a
    // frame.
    return Require(time > 0, "xrLocateSpace");
}

XrResult LocateViews(XrSession, const XrViewLocateInfo*, XrViewState* viewState,
                     std::uint32_t capacity, std::uint32_t* count, XrView* views) {
    viewState->viewStateFlags =
        XR_VIEW_STATE_ORIENTATION_VALID_BIT | XR_VIEW_STATE_POSITION_VALID_BIT;
    return List(2, capacity, count, views, [](XrView& view, int eye) {
        view.pose = {{0, 0, 0, 1}, runtime.head};
        // Eye 0 moves by -0.5 * 0.064 = -0.032 and eye 1 by +0.032. Shifting x alone is enough
        // because the head does not turn.
        view.pose.position.x += (eye - 0.5f) * TestRuntime::EyeDistance;
        // Each eye sees further to its own side, as in a real headset.
        view.fov =
            eye == 0 ? XrFovf{-0.8f, 0.7f, 0.75f, -0.75f} : XrFovf{-0.7f, 0.8f, 0.75f, -0.75f};
    });
}

XrResult EnumerateFormats(XrSession, std::uint32_t capacity, std::uint32_t* count,
                          std::int64_t* formats) {
    return List(1, capacity, count, formats,
                [](std::int64_t& format, int) { format = GL_SRGB8_ALPHA8; });
}

// Needs a current OpenGL context, and leaves the new texture bound there.
XrResult CreateSwapchain(XrSession, const XrSwapchainCreateInfo* info, XrSwapchain* swapchain) {
    Make(swapchain);
    glGenTextures(1, &Of(*swapchain).texture);
    glBindTexture(GL_TEXTURE_2D, Of(*swapchain).texture);
    glTexImage2D(GL_TEXTURE_2D, 0, info->format, info->width, info->height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, nullptr);
    return XR_SUCCESS;
}

XrResult EnumerateImages(XrSwapchain swapchain, std::uint32_t capacity, std::uint32_t* count,
                         XrSwapchainImageOpenGLKHR* images) {
    // One texture serves as the whole chain, which is why AcquireImage can answer index 0 each
    // time. The application draws straight into what EndFrame reads.
    return List(1, capacity, count, images,
                [&](auto& image, int) { image.image = Of(swapchain).texture; });
}

XrResult AcquireImage(XrSwapchain swapchain, const XrSwapchainImageAcquireInfo*,
                      std::uint32_t* index) {
    *index = 0;
    return Advance(Of(swapchain).stage, 0, "xrAcquireSwapchainImage");
}

XrResult WaitImage(XrSwapchain swapchain, const XrSwapchainImageWaitInfo*) {
    return Advance(Of(swapchain).stage, 1, "xrWaitSwapchainImage");
}

XrResult ReleaseImage(XrSwapchain swapchain, const XrSwapchainImageReleaseInfo*) {
    return Advance(Of(swapchain).stage, 2, "xrReleaseSwapchainImage");
}

XrResult WaitFrame(XrSession, const XrFrameWaitInfo*, XrFrameState* frame) {
    // Counting up first makes the first frame's time 13,888,888 rather than 0. EndFrame works out
    // the same product to check the time it is given.
    frame->predictedDisplayTime = ++runtime.frames * FramePeriod;
    frame->predictedDisplayPeriod = FramePeriod;
    // A pending capture asks for a picture even while `wantsPictures` is off, or there might be
    // nothing to read.
    frame->shouldRender = runtime.wantsPictures || runtime.capturesNextFrame;
    return Advance(frameStage, 0, "xrWaitFrame");
}

XrResult BeginFrame(XrSession, const XrFrameBeginInfo*) {
    return Advance(frameStage, 1, "xrBeginFrame");
}

XrResult EndFrame(XrSession, const XrFrameEndInfo* info) {
    // The result is dropped: a wrong time leaves a complaint, but the return value comes from the
    // frame cycle alone.
    Require(info->displayTime == runtime.frames * FramePeriod, "xrEndFrame's time");
    for (int eye = 0; eye < 2 && info->layerCount > 0 && runtime.capturesNextFrame; ++eye) {
        // Takes the first layer to be a projection with a view for each eye.
        const auto& layer = *reinterpret_cast<const XrCompositionLayerProjection*>(info->layers[0]);
        const Thing& swapchain = Of(layer.views[eye].subImage.swapchain);
        Require(swapchain.stage == 0, "xrEndFrame with an image still held");
        // 4 * 480 * 480 = 921,600 bytes for each eye.
        runtime.eyePixels[eye].resize(4 * TestRuntime::EyeWidth * TestRuntime::EyeHeight);
        glBindTexture(GL_TEXTURE_2D, swapchain.texture);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, runtime.eyePixels[eye].data());
    }
    // One request covers one frame, and is used up even if that frame brought no layers.
    runtime.capturesNextFrame = false;
    return Advance(frameStage, 2, "xrEndFrame");
}

XrResult StringToPath(XrInstance, const char* text, XrPath* path) {
    *path = std::hash<std::string>()(text);
    return XR_SUCCESS;
}

XrResult CreateActionSet(XrInstance, const XrActionSetCreateInfo*, XrActionSet* set) {
    return Make(set);
}

// The name must be kept, since GetBoolean picks the button by it.
XrResult CreateAction(XrActionSet, const XrActionCreateInfo* info, XrAction* action) {
    return Make(action, info->actionName);
}

XrResult GetBoolean(XrSession, const XrActionStateGetInfo* info, XrActionStateBoolean* button) {
    const TestRuntime::Hand& hand = HandOf(info->subactionPath);
    button->isActive = IsActive(hand);
    // An action not named "click" reads the menu button; an inactive hand reads as released.
    button->currentState =
        button->isActive && (Of(info->action).name == "click" ? hand.click : hand.menu);
    return XR_SUCCESS;
}

XrResult GetVector(XrSession, const XrActionStateGetInfo* info, XrActionStateVector2f* pad) {
    const TestRuntime::Hand& hand = HandOf(info->subactionPath);
    pad->isActive = IsActive(hand);
    // Written even for an inactive hand, so the caller has to look at `isActive` first.
    pad->currentState = hand.pad;
    return XR_SUCCESS;
}

// Gives functions of different signatures one type to share a table; callers cast back to the real
// signature.
template <class Function>
PFN_xrVoidFunction Entry(Function function) {
    return reinterpret_cast<PFN_xrVoidFunction>(function);
}

XrResult GetInstanceProcAddr(XrInstance, const char* name, PFN_xrVoidFunction* function) {
    // A function added above can be reached only once it is listed here under its OpenXR name.
    static const std::map<std::string, PFN_xrVoidFunction> entries = {
        {"xrAcquireSwapchainImage", Entry(AcquireImage)},
        {"xrAttachSessionActionSets", Entry(Succeed)},
        {"xrBeginFrame", Entry(BeginFrame)},
        {"xrBeginSession", Entry(BeginSession)},
        {"xrCreateAction", Entry(CreateAction)},
        {"xrCreateActionSet", Entry(CreateActionSet)},
        {"xrCreateActionSpace", Entry(CreateActionSpace)},
        {"xrCreateInstance", Entry(CreateInstance)},
        {"xrCreateReferenceSpace", Entry(CreateReferenceSpace)},
        {"xrCreateSession", Entry(CreateSession)},
        {"xrCreateSwapchain", Entry(CreateSwapchain)},
        {"xrDestroyInstance", Entry(Succeed)},
        {"xrDestroySession", Entry(Succeed)},
        {"xrEndFrame", Entry(EndFrame)},
        {"xrEndSession", Entry(EndSession)},
        {"xrEnumerateInstanceExtensionProperties", Entry(EnumerateExtensions)},
        {"xrEnumerateSwapchainFormats", Entry(EnumerateFormats)},
        {"xrEnumerateSwapchainImages", Entry(EnumerateImages)},
        {"xrEnumerateViewConfigurationViews", Entry(EnumerateViews)},
        {"xrGetActionStateBoolean", Entry(GetBoolean)},
        {"xrGetActionStateVector2f", Entry(GetVector)},
        {"xrGetInstanceProcAddr", Entry(GetInstanceProcAddr)},
        {"xrGetOpenGLGraphicsRequirementsKHR", Entry(GetRequirements)},
        {"xrGetSystem", Entry(GetSystem)},
        {"xrLocateSpace", Entry(LocateSpace)},
        {"xrLocateViews", Entry(LocateViews)},
        {"xrPollEvent", Entry(PollEvent)},
        {"xrReleaseSwapchainImage", Entry(ReleaseImage)},
        {"xrStringToPath", Entry(StringToPath)},
        {"xrSuggestInteractionProfileBindings", Entry(Succeed)},
        {"xrSyncActions", Entry(Succeed)},
        {"xrWaitFrame", Entry(WaitFrame)},
        {"xrWaitSwapchainImage", Entry(WaitImage)}};
    const auto entry = entries.find(name);
    *function = entry == entries.end() ? nullptr : entry->second;
    // An unlisted name gives a null pointer along with the error.
    return *function ? XR_SUCCESS : XR_ERROR_FUNCTION_UNSUPPORTED;
}

} // namespace

/// The loader's request, as its documentation lays it out; Debian ships no header for it.
struct RuntimeRequest {
    // The loader owns this struct and reads it by layout, so the order and types of the fields
    // must stay as they are.
    std::int32_t structType;
    std::uint32_t structVersion;
    std::size_t structSize;
    std::uint32_t runtimeInterfaceVersion;
    XrVersion runtimeApiVersion;
    PFN_xrGetInstanceProcAddr getInstanceProcAddr;
};

// C linkage keeps the plain symbol name despite the namespace, and default visibility exports it,
// so the loader can look it up by name.
extern "C" [[gnu::visibility("default")]] XrResult
xrNegotiateLoaderRuntimeInterface(const void*, RuntimeRequest* request) {
    request->runtimeInterfaceVersion = 1;
    request->runtimeApiVersion = XR_CURRENT_API_VERSION;
    request->getInstanceProcAddr = GetInstanceProcAddr;
    return XR_SUCCESS;
}

} // namespace support
