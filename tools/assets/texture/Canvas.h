#pragma once

#include "assets/driver/Vocabulary.h"

#include <string>
#include <vector>

namespace assets {

/// A picture being painted: sRGB colours with premultiplied alpha, the top row first.
class Canvas {
public:
    explicit Canvas(Int2 size, Vec4 fill = Vec4(0.0f));

    Int2 Size() const { return _size; }
    Vec4& At(int x, int y) { return _pixels[Index(x, y)]; }
    const Vec4& At(int x, int y) const { return _pixels[Index(x, y)]; }

    /// Lays a premultiplied colour over a pixel.
    void Blend(int x, int y, Vec4 color) { At(x, y) = color + At(x, y) * (1.0f - color.w); }
    void Draw(const Canvas& canvas, Int2 corner);

    /// Averages blocks of `factor` by `factor` pixels.
    Canvas Reduced(int factor) const;
    std::string EncodePng() const;

private:
    std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y * _size.x + x); }
    Vec3 MeanColor() const;

    Int2 _size;
    std::vector<Vec4> _pixels;
};

} // namespace assets
