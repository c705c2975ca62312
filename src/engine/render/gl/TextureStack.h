#pragma once

#include "engine/render/assets/Texture.h"
#include "engine/render/gl/Objects.h"

namespace engine::gl {

/// Many small textures as the layers of one, so that a single call can draw with them all. Their
/// colours are premultiplied by alpha.
class TextureStack {
public:
    /// The layer that shows `texture`; a soft round spot for none.
    float LayerOf(const Texture* texture);
    void Bind(Unit unit);

private:
    struct Layer {
        std::weak_ptr<const Texture> source;
        const Texture* address = nullptr;
        Image picture;
    };

    std::vector<Layer> _layers;
    DeviceTexture _texture{Filter::Mipmapped, GL_CLAMP_TO_EDGE, GL_TEXTURE_2D_ARRAY};
    bool _isUploaded = false;
};

} // namespace engine::gl
