#pragma once

#include "engine/render/gl/Device.h"

namespace engine::gl {

/// The depth of the camera's surroundings as the sun sees them.
class ShadowMap {
public:
    explicit ShadowMap(int resolution);

    int Resolution() const { return _resolution; }

    /// Lays the map over the first `range` metres of `view`, and gives the sun's view of them.
    View Aim(const View& view, Vec3 toSun, float range);
    const ShadowCoverage& Coverage() const { return _coverage; }

    /// The casters are drawn between these two.
    void Begin(Device& device) const;
    void End() const;

private:
    int _resolution;
    DeviceTexture _depth{Filter::Linear};
    Handle _framebuffer{Handle::Kind::Framebuffer};
    ShadowCoverage _coverage;
};

} // namespace engine::gl
