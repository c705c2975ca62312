#include "engine/core/Error.h"
#include "engine/render/Surface.h"

#include <SDL.h>

#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>

/// SDL opens the session bus for the screen saver, and the bus library keeps what it allocates
/// for that to the end of the program.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}
#endif

namespace engine {
namespace {

constexpr Int2 SmallestSize{320, 180};

/// SDL falls back to a driver that shows nothing when it finds no display.
bool HasRealDisplay() {
    const std::string_view driver = SDL_GetCurrentVideoDriver();
    return driver != "offscreen" && driver != "dummy";
}

/// Without these there is no Wayland display, and looking for one makes its library complain.
bool CanReachWayland() {
    const char* const display = std::getenv("WAYLAND_DISPLAY");
    return std::getenv("XDG_RUNTIME_DIR") || std::getenv("WAYLAND_SOCKET") ||
           (display && *display == '/');
}

} // namespace

struct Window::Native {
    ~Native() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
#if defined(__SANITIZE_ADDRESS__)
        // Closing the video unloads the graphics driver, whose globals hold what it keeps, and a
        // leak check after that would blame the driver. So the check comes first.
        __lsan_do_leak_check();
#endif
        if (hasVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool hasVideo = false;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
};

Window::Window(const std::string& title, Int2 size) : _native(std::make_unique<Native>()) {
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (!CanReachWayland()) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,kmsdrm");
    _native->hasVideo = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (!_native->hasVideo || !HasRealDisplay()) {
        throw Error("Cannot open a window: no display was found");
    }

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    // The renderer has a depth buffer of its own and only copies finished pictures here.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    _native->window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x,
                         size.y, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
    if (_native->window) _native->context = SDL_GL_CreateContext(_native->window);
    if (!_native->context) throw Error("OpenGL 3.3 is not available: {}", SDL_GetError());

    SDL_SetWindowMinimumSize(_native->window, SmallestSize.x, SmallestSize.y);
    SDL_GL_SetSwapInterval(0);
}

Window::~Window() = default;

Int2 Window::Size() const {
    Int2 size;
    SDL_GL_GetDrawableSize(_native->window, &size.x, &size.y);
    return glm::max(size, Int2(1));
}

void Window::Present(bool isSynchronized) {
    if (isSynchronized != _isSynchronized) {
        _isSynchronized = isSynchronized;
        SDL_GL_SetSwapInterval(isSynchronized ? 1 : 0);
    }
    SDL_GL_SwapWindow(_native->window);
}

SDL_Window* Window::Handle() const {
    return _native->window;
}

} // namespace engine
