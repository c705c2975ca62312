#pragma once

#include "engine/render/components/Water.h"
#include "engine/render/gl/Device.h"
#include "engine/terrain/HeightField.h"

namespace engine::gl {

/// Draws level water that mirrors the sky, clears over shallows and breaks on the shore.
class WaterPass {
public:
    explicit WaterPass(Device& device);

    /// The ground under the water; without any, it is deep everywhere.
    void SetBed(const HeightField* heights);
    void Draw(const View& view, const Water& water);

private:
    Device& _device;
    Geometry _geometry{Layout{Attribute::Float3}};
    DeviceTexture _bed{Filter::Linear};
    /// Metres from the outer edge of the bed's first texel to that of its last.
    float _bedSize = 1.0f;
};

} // namespace engine::gl
