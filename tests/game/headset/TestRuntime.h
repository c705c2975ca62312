#pragma once

#include <openxr/openxr.h>

#include <array>
#include <deque>
#include <string>
#include <vector>

namespace support {

/// The state of a small OpenXR runtime, which the real loader finds through test_runtime.json. A
/// test plays the wearer by writing the first fields. All is in OpenXR's own space.
struct TestRuntime {
    static constexpr int EyeWidth = 480;
    static constexpr int EyeHeight = 480;
    static constexpr float EyeDistance = 0.064f;

    [[gnu::visibility("default")]] static TestRuntime& Get();

    bool hasHeadset = true;
    bool isLost = false;
    bool wantsPictures = true;
    /// The head stays level and looks along -z.
    XrVector3f head{};
    struct Hand {
        bool isPresent = true;
        XrPosef aim;
        bool click = false;
        bool menu = false;
        XrVector2f pad{};
    };
    Hand left{.aim = {{0, 0, 0, 1}, {-0.2f, -0.3f, -0.3f}}};
    Hand right{.aim = {{0, 0, 0, 1}, {0.2f, -0.3f, -0.3f}}};
    /// The states that the session is yet to go through.
    std::deque<XrSessionState> states;

    int frames = 0;
    bool isRunning = false;
    /// Calls that came out of order.
    std::vector<std::string> complaints;
    /// Set `capturesNextFrame` to get each eye's RGBA rows, from the bottom.
    bool capturesNextFrame = false;
    std::array<std::vector<unsigned char>, 2> eyePixels;
};

} // namespace support
