/*
 * Gives OpenGL a context without a window, drawing into an EGL pixel buffer. The constructor opens
 * the display, picks a configuration, makes the context and surface and makes them current on the
 * calling thread. Each result goes into `Native` as soon as it exists, so a throw at a later step
 * releases the earlier ones.
 */
#include "engine/core/Error.h"
#include "engine/render/Surface.h"

#define EGL_NO_X11
#include <epoxy/egl.h>

namespace engine {
namespace {

EGLDisplay OpenDisplay() {
    // Checked before any EGL call, as those need the library to be present.
    if (!epoxy_has_egl()) return EGL_NO_DISPLAY;
    // The surfaceless platform needs no display server; the default display is the fallback.
    if (epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless")) {
        return eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, nullptr, nullptr);
    }
    return eglGetDisplay(EGL_DEFAULT_DISPLAY);
}

} // namespace

// The display is the whole process's and stays initialised: unloading the driver would leak its
// globals.
struct OffscreenSurface::Native {
    ~Native() {
        if (display == EGL_NO_DISPLAY) return;
        // EGL puts off destroying what is still current, so the context is released first.
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (pixels) eglDestroySurface(display, pixels);
        if (context) eglDestroyContext(display, context);
    }

    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    EGLSurface pixels = EGL_NO_SURFACE;
};

OffscreenSurface::OffscreenSurface(Int2 size) : _native(std::make_unique<Native>()), _size(size) {
    const EGLDisplay display = OpenDisplay();
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) {
        throw Error("Cannot draw off-screen: no EGL driver was found");
    }
    // Set only once initialised, so that `~Native` makes no EGL calls on a display that failed.
    _native->display = display;

    // clang-format off
    const EGLint wishes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                             EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_NONE};
    const EGLint version[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                              EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                              EGL_NONE};
    // clang-format on
    const EGLint extent[] = {EGL_WIDTH, size.x, EGL_HEIGHT, size.y, EGL_NONE};

    EGLConfig config = nullptr;
    EGLint configCount = 0;
    // Without this EGL would create an OpenGL ES context, its default.
    eglBindAPI(EGL_OPENGL_API);
    eglChooseConfig(display, wishes, &config, 1, &configCount);
    if (configCount > 0)
        _native->context = eglCreateContext(display, config, EGL_NO_CONTEXT, version);
    // Catches both failures: with no matching configuration the context keeps its initial empty
    // value.
    if (!_native->context) throw Error("Cannot draw off-screen: OpenGL 3.3 is not available");

    const EGLSurface pixels = _native->pixels = eglCreatePbufferSurface(display, config, extent);
    if (!pixels || !eglMakeCurrent(display, pixels, pixels, _native->context)) {
        throw Error("Cannot draw off-screen at {}x{}", size.x, size.y);
    }
}

OffscreenSurface::~OffscreenSurface() = default;

} // namespace engine
