#pragma once

#include "engine/render/assets/Image.h"

#include <vector>

namespace engine::gl {

/// A rectangle of pixels, from its bottom left corner.
struct PixelArea {
    Int2 origin{};
    Int2 size{};

    bool IsEmpty() const { return size.x <= 0 || size.y <= 0; }
};

/// The smaller copies of a picture that a mipmapped texture is read from at a distance: each half
/// the one before, rounded down, to a single pixel, a pixel of one the average of the four below
/// it in the one before. They are made here because some drivers take a tenth of a second to make
/// them the first time they meet a new shape of texture, which a headset would show as a freeze.
class MipChain {
public:
    explicit MipChain(const Image& image);

    /// Half the picture's size first.
    const std::vector<Image>& Levels() const { return _levels; }

    /// After `changed` of the picture has changed, remakes what covers it in each level, and
    /// gives those areas in the order of `Levels`.
    std::vector<PixelArea> Update(const Image& image, PixelArea changed);

private:
    std::vector<Image> _levels;
};

} // namespace engine::gl
