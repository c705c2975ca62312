/*
 * Turns failed OpenXR calls into exceptions, counting them on the way, and converts poses from
 * OpenXR's axes to the engine's.
 */
#include "engine/xr/OpenXr.h"

#include "engine/core/Error.h"

#include <atomic>

namespace engine::xr {
namespace {

std::atomic<int> failedCalls = 0;

} // namespace

void Check(XrResult result, const char* action) {
    // Codes such as `XR_EVENT_UNAVAILABLE` count as success, so callers must test for them.
    if (XR_SUCCEEDED(result)) return;
    ++failedCalls;
    throw Error("Cannot {} (OpenXR error {})", action, static_cast<int>(result));
}

int FailedCalls() {
    return failedCalls;
}

TrackedPose FromXr(const XrPosef& pose) {
    const auto& [x, y, z, w] = pose.orientation;
    // Mirroring z also reverses turns about x and y, but not about z.
    return {{pose.position.x, pose.position.y, -pose.position.z}, Quat(w, -x, -y, z)};
}

TrackedPose RelativeTo(const TrackedPose& origin, const TrackedPose& pose) {
    const Quat back = Inverse(origin.rotation);
    return {back * (pose.position - origin.position), back * pose.rotation};
}

std::optional<TrackedPose> Locate(XrSpace space, XrSpace base, XrTime time) {
    XrSpaceLocation location{XR_TYPE_SPACE_LOCATION};
    Check(xrLocateSpace(space, base, time, &location), "locate the player");
    if (!(location.locationFlags & XR_SPACE_LOCATION_ORIENTATION_VALID_BIT)) return std::nullopt;
    // A headset that tracks only rotation is placed at the origin of `base`.
    if (!(location.locationFlags & XR_SPACE_LOCATION_POSITION_VALID_BIT))
        location.pose.position = {};
    return FromXr(location.pose);
}

} // namespace engine::xr
