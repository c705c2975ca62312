/*
 * Opens an OpenXR session that draws with the OpenGL context current on the calling thread, so
 * that context must exist first. It finds out whether the context belongs to EGL or GLX, creates
 * the instance with the matching extensions, asks for a headset, compares the OpenGL version and
 * then hands the native context handles to the session. Each step uses what the one before it
 * stored, and a failure ends construction with an error.
 */
#include "engine/xr/Connection.h"

#include "engine/core/Error.h"

#include <cstdlib>

namespace engine::xr {
namespace {

XrGraphicsBindingOpenGLXlibKHR CurrentGlxBinding() {
    XrGraphicsBindingOpenGLXlibKHR binding{.type = XR_TYPE_GRAPHICS_BINDING_OPENGL_XLIB_KHR,
                                           .xDisplay = glXGetCurrentDisplay(),
                                           .glxDrawable = glXGetCurrentDrawable(),
                                           .glxContext = glXGetCurrentContext()};
    // A list of attribute and value pairs that ends in zero. The query fills in the context's own
    // config ID, so the search below looks for that very config.
    int wanted[] = {GLX_FBCONFIG_ID, 0, 0};
    int screen = 0;
    glXQueryContext(binding.xDisplay, binding.glxContext, GLX_FBCONFIG_ID, &wanted[1]);
    glXQueryContext(binding.xDisplay, binding.glxContext, GLX_SCREEN, &screen);

    int count = 0;
    // The library allocates the array, and XFree releases only that: the config copied out of it
    // stays valid.
    const std::unique_ptr<GLXFBConfig, decltype(&XFree)> configs(
        glXChooseFBConfig(binding.xDisplay, screen, wanted, &count), XFree);
    if (count == 0) throw Error("Cannot share the window's OpenGL context with the headset");
    binding.glxFBConfig = *configs;

    int visual = 0;
    glXGetFBConfigAttrib(binding.xDisplay, binding.glxFBConfig, GLX_VISUAL_ID, &visual);
    binding.visualid = static_cast<std::uint32_t>(visual);
    return binding;
}

XrGraphicsBindingEGLMNDX CurrentEglBinding() {
    XrGraphicsBindingEGLMNDX binding{.type = XR_TYPE_GRAPHICS_BINDING_EGL_MNDX,
                                     .getProcAddress = eglGetProcAddress,
                                     .display = eglGetCurrentDisplay(),
                                     .context = eglGetCurrentContext()};
    // The context tells only the ID of its config, while the binding wants the handle, so a search
    // by ID turns one into the other.
    EGLint wanted[] = {EGL_CONFIG_ID, 0, EGL_NONE};
    EGLint count = 0;
    eglQueryContext(binding.display, binding.context, EGL_CONFIG_ID, &wanted[1]);
    eglChooseConfig(binding.display, wanted, &binding.config, 1, &count);
    return binding;
}

} // namespace

Connection::Connection() {
    // An X11 window has a GLX context; a Wayland window and an off-screen surface have EGL ones.
    _usesEgl = epoxy_has_egl() && eglGetCurrentContext() != EGL_NO_CONTEXT;
    CreateInstance(_usesEgl);

    const XrSystemGetInfo wanted{.type = XR_TYPE_SYSTEM_GET_INFO,
                                 .formFactor = XR_FORM_FACTOR_HEAD_MOUNTED_DISPLAY};
    if (XR_FAILED(xrGetSystem(Instance(), &wanted, &_system)))
        throw Error("No headset is connected");
    // OpenXR demands this query before a session on OpenGL is created and refuses the session
    // without it.
    CheckGraphics();

    if (_usesEgl) {
        // The session takes the binding by address, so it has to live until CreateSession returns.
        const auto binding = CurrentEglBinding();
        CreateSession(&binding);
    } else {
        const auto binding = CurrentGlxBinding();
        CreateSession(&binding);
    }
}

void Connection::CreateInstance(bool usesEgl) {
    // Left to itself, the loader explains a missing runtime in a screenful of its own.
    setenv("XR_LOADER_DEBUG", "none", false);

    // The order matters: a count of 1 leaves out the EGL extension, which therefore has to stay
    // last.
    const char* const extensions[] = {XR_KHR_OPENGL_ENABLE_EXTENSION_NAME,
                                      XR_MNDX_EGL_ENABLE_EXTENSION_NAME};
    const XrInstanceCreateInfo info{
        .type = XR_TYPE_INSTANCE_CREATE_INFO,
        .applicationInfo = {.applicationName = "Zelkova", .apiVersion = XR_MAKE_VERSION(1, 0, 0)},
        .enabledExtensionCount = usesEgl ? 2u : 1u,
        .enabledExtensionNames = extensions};
    XrInstance instance = XR_NULL_HANDLE;
    const XrResult result = xrCreateInstance(&info, &instance);
    // Tested before the general failure, because here a runtime was found and only lacks an
    // extension.
    if (result == XR_ERROR_EXTENSION_NOT_PRESENT) {
        throw Error("The OpenXR runtime does not work with OpenGL on this kind of display");
    }
    if (XR_FAILED(result))
        throw Error("No headset was found: no OpenXR runtime is installed or running");
    // Owned only once creation has succeeded. The session is declared after the instance, so it is
    // destroyed first, as its parent must still exist then.
    _instance.reset(instance);
}

void Connection::CheckGraphics() const {
    PFN_xrVoidFunction function = nullptr;
    // The loader does not export extension functions, so this one has to be looked up by name on
    // the instance.
    Check(xrGetInstanceProcAddr(Instance(), "xrGetOpenGLGraphicsRequirementsKHR", &function),
          "use OpenGL with the headset");
    XrGraphicsRequirementsOpenGLKHR needs{XR_TYPE_GRAPHICS_REQUIREMENTS_OPENGL_KHR};
    Check(reinterpret_cast<PFN_xrGetOpenGLGraphicsRequirementsKHR>(function)(Instance(), _system,
                                                                             &needs),
          "use OpenGL with the headset");

    const int major = XR_VERSION_MAJOR(needs.minApiVersionSupported);
    const int minor = XR_VERSION_MINOR(needs.minApiVersionSupported);
    // Epoxy gives the version as ten times the major number plus the minor one: 4.5 is 45, which
    // meets a need for 4.3, or 43.
    if (epoxy_gl_version() < major * 10 + minor)
        throw Error("The headset needs OpenGL {}.{}", major, minor);
}

void Connection::CreateSession(const void* graphicsBinding) {
    const XrSessionCreateInfo info{
        .type = XR_TYPE_SESSION_CREATE_INFO, .next = graphicsBinding, .systemId = _system};
    XrSession session = XR_NULL_HANDLE;
    Check(xrCreateSession(Instance(), &info, &session), "start the headset");
    _session.reset(session);
}

} // namespace engine::xr
