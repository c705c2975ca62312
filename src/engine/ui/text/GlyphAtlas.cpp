#include "engine/ui/text/GlyphAtlas.h"

namespace engine {
namespace {

constexpr Int2 AtlasSize{2048, 1024};
constexpr int Gap = 2;
// The ramp is a block in the corner, empty on its left half and full on its right. Bilinear
// filtering between the two middle texels makes the slope.
constexpr int RampSize = 16;

} // namespace

GlyphAtlas& GlyphAtlas::Shared() {
    static GlyphAtlas atlas;
    return atlas;
}

GlyphAtlas::GlyphAtlas()
    : _texture(std::make_shared<Texture>(Image(AtlasSize, Pixel{.a = 0}))),
      _cursor(RampSize + Gap, 0), _shelfHeight(RampSize) {
    Image& image = _texture->Edit();
    for (int y = 0; y < RampSize; ++y) {
        for (int x = RampSize / 2; x < RampSize; ++x) {
            image.At(x, y).a = 255;
        }
    }
}

std::optional<Rect> GlyphAtlas::Add(const std::uint8_t* field, Int2 size, int pitch) {
    if (_cursor.x + size.x > AtlasSize.x) {
        _cursor = {0, _cursor.y + _shelfHeight + Gap};
        _shelfHeight = 0;
    }
    if (size.x > AtlasSize.x || _cursor.y + size.y > AtlasSize.y) return std::nullopt;

    Image& image = _texture->Edit({_cursor.y, _cursor.y + size.y});
    for (int row = 0; row < size.y; ++row) {
        for (int x = 0; x < size.x; ++x) {
            image.At(_cursor.x + x, _cursor.y + size.y - 1 - row).a = field[row * pitch + x];
        }
    }
    const Rect uv{Vec2(_cursor) / Vec2(AtlasSize), Vec2(_cursor + size) / Vec2(AtlasSize)};
    _cursor.x += size.x + Gap;
    _shelfHeight = std::max(_shelfHeight, size.y);
    return uv;
}

Vec2 GlyphAtlas::RampUv(float inside) {
    constexpr float Middle = RampSize / 2.0f;
    return Vec2(Middle - 0.5f + inside, Middle) / Vec2(AtlasSize);
}

} // namespace engine
