#pragma once

#include "engine/core/Math.h"

#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

/// Somewhere to draw: an OpenGL 3.3 core context, current on the calling thread for as long as the
/// surface lives. Making one throws an `Error` of one line when the machine cannot provide it.
class Surface {
public:
    virtual ~Surface() = default;

    /// In pixels.
    virtual Int2 Size() const = 0;
};

/// A resizable desktop window. It starts SDL's video system and leaves the events to others.
class Window final : public Surface {
public:
    Window(const std::string& title, Int2 size);
    ~Window() override;

    Int2 Size() const override;
    /// Shows what was drawn, waiting for the display's refresh if `isSynchronized`.
    void Present(bool isSynchronized);
    SDL_Window* Handle() const;

private:
    struct Native;

    std::unique_ptr<Native> _native;
    bool _isSynchronized = false;
};

/// A surface without a display, through EGL.
class OffscreenSurface final : public Surface {
public:
    explicit OffscreenSurface(Int2 size);
    ~OffscreenSurface() override;

    Int2 Size() const override { return _size; }

private:
    struct Native;

    std::unique_ptr<Native> _native;
    Int2 _size;
};

} // namespace engine
