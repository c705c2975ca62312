#pragma once

#include "engine/xr/OpenXr.h"

namespace engine::xr {

/// An instance of the runtime, its headset, and a session on the current OpenGL context. All else
/// that is made from them goes with them.
class Connection {
public:
    Connection();

    XrInstance Instance() const { return _instance.get(); }
    XrSystemId System() const { return _system; }
    XrSession Session() const { return _session.get(); }
    /// "glx" or "egl": how the session shares the OpenGL context.
    const char* Binding() const { return _usesEgl ? "egl" : "glx"; }

private:
    void CreateInstance(bool usesEgl);
    void CheckGraphics() const;
    void CreateSession(const void* graphicsBinding);

    std::unique_ptr<XrInstance_T, decltype(&xrDestroyInstance)> _instance{nullptr,
                                                                          xrDestroyInstance};
    bool _usesEgl = false;
    XrSystemId _system = XR_NULL_SYSTEM_ID;
    std::unique_ptr<XrSession_T, decltype(&xrDestroySession)> _session{nullptr, xrDestroySession};
};

} // namespace engine::xr
