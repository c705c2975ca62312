/*
 * Turns picture files into y-up grids of four-byte pixels and back, and resizes and averages them.
 * `Decode` learns the size first, checks it against the limits, and only then lets stb_image
 * unpack the rows. Files are read and written from the top row down, so both `Decode` and
 * `EncodePng` turn the picture over.
 */
#include "engine/render/assets/Image.h"

#include "engine/core/Error.h"
#include "engine/render/assets/DecodeBudget.h"

#include <stb_image.h>
#include <stb_image_resize.h>
#include <stb_image_write.h>

#include <cstring>
#include <memory>

namespace engine {
namespace {

// Rows are copied and handed to stb as raw bytes, so `Pixel` must stay four bytes in the order r,
// g, b, a.
constexpr int Channels = sizeof(Pixel);
// At four bytes a pixel, 8192 by 8192 comes to 256 MB.
constexpr int LargestSide = 8192;

} // namespace

Image::Image(Int2 size, Pixel fill)
    : _size(size), _pixels(static_cast<std::size_t>(size.x * size.y), fill) {}

Image Image::Decode(std::string_view bytes, std::string_view source) {
    const auto* const data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    Int2 size;
    if (!stbi_info_from_memory(data, length, &size.x, &size.y, nullptr)) {
        throw Error("{}: not a readable picture", source);
    }
    // Some formats mark the order of their rows by a negative height.
    size = glm::abs(size);
    if (std::max(size.x, size.y) > LargestSide) {
        throw Error("{}: the picture is more than {} pixels across", source, LargestSide);
    }
    DecodeBudget::Spend(sizeof(Pixel) * size.x * size.y);
    const std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> rows(
        stbi_load_from_memory(data, length, &size.x, &size.y, nullptr, Channels), stbi_image_free);
    if (!rows) throw Error("{}: not a readable picture", source);

    Image image(size);
    const auto rowBytes = static_cast<std::size_t>(size.x * Channels);
    for (int row = 0; row < size.y; ++row) {
        // In a picture three rows high, file rows 0, 1 and 2 land at y = 2, 1 and 0.
        std::memcpy(&image.At(0, size.y - 1 - row).r, rows.get() + row * rowBytes, rowBytes);
    }
    return image;
}

std::string Image::EncodePng() const {
    if (_pixels.empty()) throw Error("An empty picture cannot be saved");
    const auto append = [](void* file, void* data, int length) {
        static_cast<std::string*>(file)->append(static_cast<const char*>(data), length);
    };
    std::string file;
    // A PNG runs from the top down: start at the last row and step backwards.
    stbi_write_png_to_func(append, &file, _size.x, _size.y, Channels,
                           &_pixels[Index(0, _size.y - 1)], -_size.x * Channels);
    return file;
}

Image Image::Resized(Int2 size) const {
    if (size == _size) return *this;
    Image resized(size);
    if (_pixels.empty()) return resized;
    constexpr int AlphaChannel = 3;
    // Colours are blended in linear light and weighted by alpha, so clear pixels do not bleed into
    // their neighbours; a stride of 0 means tightly packed rows.
    stbir_resize_uint8_srgb(&_pixels[0].r, _size.x, _size.y, 0, &resized._pixels[0].r, size.x,
                            size.y, 0, Channels, AlphaChannel, 0);
    return resized;
}

Color Image::AverageColor() const {
    if (_pixels.empty()) return Colors::White;
    glm::dvec4 sum{};
    for (const Pixel pixel : _pixels) {
        sum += glm::dvec4(pixel.r, pixel.g, pixel.b, pixel.a);
    }
    // Two pixels of 255 and 0 give 255 / (255 * 2) = 0.5.
    const Vec4 mean(sum / (255.0 * static_cast<double>(_pixels.size())));
    return {mean.x, mean.y, mean.z, mean.w};
}

} // namespace engine
