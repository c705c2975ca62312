#pragma once

#include "engine/scene/Component.h"

namespace engine {
class Camera;
}

namespace Zelkova {

namespace DeviceQualityManager {

inline constexpr bool IsSlowDevice = true;

/// Whether the camera had post-processing, high dynamic range or a forced intermediate texture to
/// be rid of. The engine's cameras are that lean to begin with.
inline bool TuneCamera(engine::Camera&) {
    return false;
}

} // namespace DeviceQualityManager

// Scenes may carry these; they do nothing.
class DisableOnDesktopVr : public engine::Component {};
class DynamicResolutionScaler : public engine::Component {};
class PerformanceScaler : public engine::Component {};
class DrapeTerrainVertices : public engine::Component {};

class EmptyClass {};

} // namespace Zelkova
