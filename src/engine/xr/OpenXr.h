#pragma once

// What this library's sources share of OpenXR.

#include "engine/device/Headset.h"

#include <epoxy/egl.h>
#include <epoxy/glx.h>

#define XR_USE_GRAPHICS_API_OPENGL
#define XR_USE_PLATFORM_EGL
#define XR_USE_PLATFORM_XLIB
// Epoxy has the entry point, but not the name of its type.
using PFNEGLGETPROCADDRESSPROC = decltype(eglGetProcAddress);
#include <openxr/openxr.h>
#include <openxr/openxr_platform.h>

#include <memory>
#include <vector>

namespace engine::xr {

inline constexpr XrViewConfigurationType StereoViews = XR_VIEW_CONFIGURATION_TYPE_PRIMARY_STEREO;
inline constexpr XrPosef IdentityPose{{0.0f, 0.0f, 0.0f, 1.0f}, {}};

/// Throws an `Error` that says what could not be done.
void Check(XrResult result, const char* action);
/// How many calls `Check` has seen fail since the program started.
int FailedCalls();

/// OpenXR's way of returning a list: one call for its length and one for its elements.
template <class Element, class Call>
std::vector<Element> Enumerate(const char* action, Element blank, Call call) {
    std::uint32_t count = 0;
    Check(call(0, &count, nullptr), action);
    std::vector<Element> elements(count, blank);
    Check(call(count, &count, elements.data()), action);
    return elements;
}

/// OpenXR is right-handed with -z forward, so z is mirrored.
TrackedPose FromXr(const XrPosef& pose);
/// `pose` as seen from `origin`.
TrackedPose RelativeTo(const TrackedPose& origin, const TrackedPose& pose);
/// None while the space is not tracked.
std::optional<TrackedPose> Locate(XrSpace space, XrSpace base, XrTime time);

} // namespace engine::xr
