/*
 * Holds a picture as floating-point pixels, row by row. Because the colours are premultiplied,
 * layers are laid over each other and blocks are averaged with plain sums. Only `EncodePng`
 * divides by alpha again, as PNG stores straight colours in bytes.
 */
#include "assets/texture/Canvas.h"

#include "engine/core/Error.h"

#include <stb/stb_image_write.h>

#include <cstdint>
#include <numeric>

namespace assets {

Canvas::Canvas(Int2 size, Vec4 fill)
    : _size(size), _pixels(static_cast<std::size_t>(size.x * size.y), fill) {}

// Draws only the part that overlaps this canvas, so `corner` may be negative: at x = -3, a canvas
// 10 wide shows its columns 3 to 9. Without overlap the loops do not run.
void Canvas::Draw(const Canvas& canvas, Int2 corner) {
    const Int2 from = glm::max(corner, 0);
    const Int2 to = glm::min(corner + canvas.Size(), _size);
    for (int y = from.y; y < to.y; ++y) {
        for (int x = from.x; x < to.x; ++x)
            Blend(x, y, canvas.At(x - corner.x, y - corner.y));
    }
}

// Pixels that do not fill a block at the right and bottom are dropped: a width of 10 reduced by 3
// gives 3 and ignores the last column. `factor` must be at least 1.
Canvas Canvas::Reduced(int factor) const {
    Canvas reduced(_size / factor);
    const float share = 1.0f / static_cast<float>(factor * factor);
    for (int y = 0; y < reduced._size.y * factor; ++y) {
        for (int x = 0; x < reduced._size.x * factor; ++x) {
            reduced.At(x / factor, y / factor) += At(x, y) * share;
        }
    }
    return reduced;
}

// Dividing the premultiplied sum by the summed alpha weights each pixel by its opacity. A fully
// clear canvas gives black.
Vec3 Canvas::MeanColor() const {
    const Vec4 sum = std::accumulate(_pixels.begin(), _pixels.end(), Vec4(0.0f));
    return sum.w > 0 ? Vec3(sum) / sum.w : Vec3(0.0f);
}

std::string Canvas::EncodePng() const {
    constexpr int Channels = 4;
    // Clear pixels take the mean colour: black would bleed in as a dark rim under filtering.
    const Vec3 clearColor = MeanColor();
    std::vector<std::uint8_t> bytes;
    bytes.reserve(_pixels.size() * Channels);
    for (const Vec4& pixel : _pixels) {
        const Vec4 straight(pixel.w > 1e-3f ? Vec3(pixel) / pixel.w : clearColor, pixel.w);
        // The added 0.5 makes the cast below round to the nearest value; 1.0 becomes 255.5 and is
        // cut to 255.
        const Vec4 scaled = glm::clamp(straight, 0.0f, 1.0f) * 255.0f + 0.5f;
        for (int i = 0; i < Channels; ++i)
            bytes.push_back(static_cast<std::uint8_t>(scaled[i]));
    }

    std::string png;
    // The callback is a plain C function pointer, so the lambda captures nothing and gets the
    // string through `target`.
    const auto append = [](void* target, void* data, int size) {
        static_cast<std::string*>(target)->append(static_cast<const char*>(data),
                                                  static_cast<std::size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &png, _size.x, _size.y, Channels, bytes.data(), 0)) {
        throw engine::Error("cannot encode the picture");
    }
    return png;
}

} // namespace assets
