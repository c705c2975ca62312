#pragma once

#include "engine/render/gl/Device.h"
#include "engine/render/gl/TextureStack.h"
#include "engine/render/landscape/GroundPainter.h"

namespace engine::gl {

/// Draws the terrain's small plants around the camera as upright cards, in one call.
class GrassPass {
public:
    /// There is a texture for each detail layer.
    GrassPass(Device& device, std::vector<std::shared_ptr<const Texture>> textures);

    void Draw(const View& view, const TerrainData& terrain, const GroundPainter& ground,
              float range);

private:
    struct Corner {
        /// w: metres above the root.
        Vec4 root;
        Vec3 uvAndLayer;
        Pixel ground;
    };
    struct Plant {
        Vec3 root;
        Vec2 size;
        float distance;
        float layer;
    };

    void Sow(const View& view, const HeightField& heights, const DetailLayer& detail, float layer,
             float range);

    Device& _device;
    std::vector<std::shared_ptr<const Texture>> _sources;
    TextureStack _textures;
    Geometry _geometry{{Attribute::Float4, Attribute::Float3, Attribute::Pixel}};
    std::vector<Plant> _plants;
    std::vector<Corner> _corners;
};

} // namespace engine::gl
