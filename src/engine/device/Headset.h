#pragma once

#include "engine/core/Math.h"

#include <optional>

namespace engine {

/// A place and a heading relative to the seated player's origin.
struct TrackedPose {
    Vec3 position{};
    Quat rotation = NoRotation;
};

/// One reading of the hand-held pointing controller.
struct ControllerReading {
    bool isConnected = false;
    TrackedPose pose;
    bool isClickHeld = false;
    bool isAppHeld = false;
    /// Where the touchpad is touched: 0..1 from its left and from its far edge.
    std::optional<Vec2> touch;
};

/// The headset and its controller. This base class stands for having none.
class Headset {
public:
    virtual ~Headset() = default;

    static Headset& Current();
    /// The caller keeps `headset` alive until it installs another; none goes back to no headset.
    static void Install(Headset* headset);

    virtual std::optional<TrackedPose> HeadPose() const { return std::nullopt; }
    /// In pixels; the window's size when there is no headset.
    virtual Vec2 EyeImageSize() const;
    /// Sampled once a frame; the game reads `Input::Controller`.
    virtual ControllerReading ReadController() const { return {}; }
    /// Makes the head's present place and heading the origin.
    virtual void Recenter() {}
};

} // namespace engine
