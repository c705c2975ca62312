#pragma once

#include "engine/core/Color.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A `Color` in four bytes.
struct Pixel {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;

    /// Channels are clamped to 0..1.
    static constexpr Pixel From(Color color) {
        return {Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a)};
    }
    static constexpr std::uint8_t Byte(float channel) {
        return static_cast<std::uint8_t>(Clamp01(channel) * 255.0f + 0.5f);
    }
    constexpr Color ToColor() const {
        return Color{float(r), float(g), float(b), float(a)} * (1.0f / 255.0f);
    }

    bool operator==(const Pixel&) const = default;
};

/// A grid of pixels in memory. Like everything else it is y up: (0, 0) is the bottom left corner.
class Image {
public:
    Image() = default;
    explicit Image(Int2 size, Pixel fill = {});

    /// Reads a PNG or JPEG file's bytes. `source` names it in the `Error` for a corrupt one.
    static Image Decode(std::string_view bytes, std::string_view source);
    /// The bytes of a PNG file.
    std::string EncodePng() const;

    Int2 Size() const { return _size; }
    int Width() const { return _size.x; }
    int Height() const { return _size.y; }

    Pixel& At(int x, int y) { return _pixels[Index(x, y)]; }
    Pixel At(int x, int y) const { return _pixels[Index(x, y)]; }
    /// Row after row, from the bottom.
    std::span<Pixel> Pixels() { return _pixels; }
    std::span<const Pixel> Pixels() const { return _pixels; }

    Image Resized(Int2 size) const;
    Color AverageColor() const;

private:
    std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y * _size.x + x); }

    Int2 _size{};
    std::vector<Pixel> _pixels;
};

} // namespace engine
