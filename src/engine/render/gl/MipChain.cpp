/*
 * Makes each smaller level from the one before it by averaging blocks of two by two pixels in
 * whole numbers. The constructor remakes whole levels, while an update shrinks the changed area
 * from level to level and remakes only that. Both go from large to small, because each level reads
 * what was just written to its predecessor.
 */
#include "engine/render/gl/MipChain.h"

#include <algorithm>

namespace engine::gl {
namespace {

Int2 HalfOf(Int2 size) {
    return glm::max(size / 2, 1);
}

/// Remakes `area` of `smaller` from the pixels of `larger` that it covers.
void Halve(const Image& larger, Image& smaller, PixelArea area) {
    // A side of 1 halves to 1, so `2 * y + 1` would leave the picture; clamping counts the only
    // row twice.
    const Int2 last = larger.Size() - 1;
    for (int y = area.origin.y; y < area.origin.y + area.size.y; ++y) {
        const Pixel* const low = &larger.Pixels()[std::min(2 * y, last.y) * larger.Width()];
        const Pixel* const high = &larger.Pixels()[std::min(2 * y + 1, last.y) * larger.Width()];
        Pixel* const row = &smaller.Pixels()[y * smaller.Width()];
        for (int x = area.origin.x; x < area.origin.x + area.size.x; ++x) {
            const int left = std::min(2 * x, last.x);
            const int right = std::min(2 * x + 1, last.x);
            const auto average = [&](std::uint8_t Pixel::*channel) {
                const int sum = low[left].*channel + low[right].*channel + high[left].*channel +
                                high[right].*channel;
                // Adding 2 rounds to the nearest: 0, 0, 1 and 1 give 1, not 0.
                return static_cast<std::uint8_t>((sum + 2) / 4);
            };
            row[x] = {average(&Pixel::r), average(&Pixel::g), average(&Pixel::b),
                      average(&Pixel::a)};
        }
    }
}

/// The area of the next level that the pixels of `area` fall in, on a level of `size`.
PixelArea Covering(PixelArea area, Int2 size) {
    const Int2 first = glm::min(area.origin / 2, size - 1);
    // Rounding the end up keeps half-covered pixels: 3 and 4 of a row fall in 1 and 2. The clamps
    // leave at least one pixel, inside the level.
    const Int2 end = glm::clamp((area.origin + area.size + 1) / 2, first + 1, size);
    return {first, end - first};
}

} // namespace

MipChain::MipChain(const Image& image) {
    // An empty picture gets no levels, as `HalfOf` would ask for 1x1 with nothing to read.
    for (Int2 size = image.Size(); size != Int2(1) && size.x > 0 && size.y > 0;) {
        size = HalfOf(size);
        Image level(size);
        Halve(_levels.empty() ? image : _levels.back(), level, {{}, size});
        _levels.push_back(std::move(level));
    }
}

std::vector<PixelArea> MipChain::Update(const Image& image, PixelArea changed) {
    std::vector<PixelArea> areas;
    if (changed.IsEmpty()) return areas;
    const Image* larger = &image;
    for (Image& level : _levels) {
        changed = Covering(changed, level.Size());
        Halve(*larger, level, changed);
        areas.push_back(changed);
        larger = &level;
    }
    return areas;
}

} // namespace engine::gl
