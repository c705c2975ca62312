#pragma once

#include "engine/render/gl/Device.h"

namespace engine::gl {

/// Fills what the world leaves open: ridges on the horizon, then the sky with its sun and clouds.
class SkyPass {
public:
    explicit SkyPass(Device& device);

    void Draw(const Weather& weather);

private:
    void BuildHills(const Weather& weather);

    Device& _device;
    Geometry _dome{{Attribute::Float3, Attribute::Float}};
    Geometry _hills{{Attribute::Float3, Attribute::Float}};
    std::optional<Weather> _hillsWeather;
};

} // namespace engine::gl
