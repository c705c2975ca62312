#pragma once

#include "engine/render/gl/Device.h"
#include "engine/render/landscape/GroundPainter.h"
#include "engine/render/landscape/TerrainMesher.h"

namespace engine::gl {

/// Draws a terrain's surface, and an apron that carries it on to the horizon.
class GroundPass {
public:
    /// The painter and the mesher are of `terrain`.
    GroundPass(Device& device, const TerrainData& terrain, GroundPainter painter,
               TerrainMesher mesher);

    const GroundPainter& Painter() const { return _painter; }

    /// Catches up with craters.
    void Update(const TerrainData& terrain);
    /// The layers' grain and the sun's shadows show within `detailRange` metres.
    void Draw(const View& view, float pixelError, float detailRange);

private:
    void BuildApron(const HeightField& heights);
    void UseProgram(bool isNear, float detailRange);

    Device& _device;
    float _size;
    GroundPainter _painter;
    TerrainMesher _mesher;
    std::size_t _paintedChanges;
    Geometry _surface{Layout{Attribute::Float3}};
    Geometry _apron{Layout{Attribute::Float3}};
    DeviceTexture _ground{Filter::Linear, GL_MIRRORED_REPEAT};
    DeviceTexture _weights{Filter::Linear};
    DeviceTexture _grain{Filter::Mipmapped, GL_REPEAT};
};

} // namespace engine::gl
