#pragma once

#include "engine/render/Renderer.h"
#include "engine/render/Surface.h"
#include "playtest/Statistics.h"

#include <filesystem>
#include <functional>

namespace playtest {

/// Plays the current `World`'s frames without a window.
class Stage {
public:
    struct Settings {
        engine::Int2 size{};
        bool isRealTime = false;
        bool drawsEveryFrame = false;
        /// 0 draws the screen's picture; 1 and 2 draw as one or both eyes of a headset do.
        int eyes = 0;
    };

    explicit Stage(Settings settings) : _settings(settings) {}

    /// Throws an `Error` once the game has quit.
    void Step();
    void Play(float seconds);
    /// Returns whether `condition` came to hold within that much game time.
    bool PlayUntil(const std::function<bool()>& condition, float seconds);

    void SaveScreenshot(const std::filesystem::path& file);
    Statistics& GetStatistics() { return _statistics; }

private:
    void Draw();
    void KeepPace();

    Settings _settings;
    Statistics _statistics;
    engine::Stopwatch _wallClock;
    double _nextFrameTime = 0.0;
    // Made when first needed, so that a script without pictures needs no OpenGL.
    std::optional<engine::OffscreenSurface> _surface;
    std::optional<engine::Renderer> _renderer;
};

} // namespace playtest
