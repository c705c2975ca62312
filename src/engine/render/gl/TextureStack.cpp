/*
 * Copies textures into equal-sized layers of one array texture. LayerOf finds or makes a texture's
 * layer in main memory, and Bind uploads the whole stack when a layer has changed since the last
 * upload, so the layers a draw needs are asked for before Bind.
 */
#include "engine/render/gl/TextureStack.h"

namespace engine::gl {
namespace {

constexpr int Side = 128;

Image SoftSpot() {
    Image image({Side, Side});
    for (int y = 0; y < Side; ++y) {
        for (int x = 0; x < Side; ++x) {
            const float radius = Length((Vec2(x, y) + 0.5f) / (Side * 0.5f) - 1.0f);
            image.At(x, y).a = Pixel::Byte(1.0f - SmoothStep(0.25f, 0.97f, radius));
        }
    }
    return image;
}

Image Premultiplied(Image image) {
    for (Pixel& pixel : image.Pixels()) {
        const Color color = pixel.ToColor();
        pixel = Pixel::From((color * color.a).WithAlpha(color.a));
    }
    return image;
}

} // namespace

float TextureStack::LayerOf(const Texture* texture) {
    // A new texture can get the address of a dead one, so an address counts only while its source
    // lives. The soft spot has no address and never goes stale.
    const auto isStale = [](const Layer& layer) { return layer.address && layer.source.expired(); };
    auto layer = std::ranges::find(_layers, texture, &Layer::address);
    if (layer == _layers.end() || isStale(*layer)) {
        // A dead layer's place is reused before the stack grows, so the numbers of living layers
        // do not shift.
        if (layer == _layers.end()) layer = std::ranges::find_if(_layers, isStale);
        if (layer == _layers.end()) layer = _layers.emplace(layer);
        *layer = texture ? Layer{texture->weak_from_this(), texture,
                                 Premultiplied(texture->GetImage().Resized({Side, Side}))}
                         : Layer{.picture = Premultiplied(SoftSpot())};
        _isUploaded = false;
    }
    return static_cast<float>(layer - _layers.begin());
}

void TextureStack::Bind(Unit unit) {
    if (!std::exchange(_isUploaded, true)) {
        std::vector<Pixel> pixels;
        for (const Layer& layer : _layers) {
            pixels.insert(pixels.end(), layer.picture.Pixels().begin(),
                          layer.picture.Pixels().end());
        }
        _texture.Edit();
        glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, Side, Side,
                     static_cast<GLsizei>(_layers.size()), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixels.data());
        _texture.UpdateMipmaps();
    }
    _texture.Bind(unit);
}

} // namespace engine::gl
