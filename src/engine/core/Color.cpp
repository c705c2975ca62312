/*
 * Parses hexadecimal colours and converts channels between sRGB and linear light; alpha is already
 * linear and passes through unchanged.
 */
#include "engine/core/Color.h"

#include <charconv>
#include <cstdint>

namespace engine {

std::optional<Color> Color::Parse(std::string_view text) {
    const bool hasAlpha = text.size() == 9;
    if (!text.starts_with('#') || (text.size() != 7 && !hasAlpha)) return std::nullopt;

    std::uint32_t bits = 0;
    const char* const end = text.data() + text.size();
    // Parsing must reach the end, so "#12g456", which stops at the "g", gives none.
    if (std::from_chars(text.data() + 1, end, bits, 16).ptr != end) return std::nullopt;
    // Adds an opaque alpha, so "#ff8000" becomes 0xff8000ff and both forms share the shifts below.
    if (!hasAlpha) bits = bits << 8 | 0xff;

    const auto channel = [bits](int shift) {
        return static_cast<float>(bits >> shift & 0xff) / 255;
    };
    return Color{channel(24), channel(16), channel(8), channel(0)};
}

Vec4 Color::ToLinear() const {
    return {SrgbToLinear(r), SrgbToLinear(g), SrgbToLinear(b), a};
}

float SrgbToLinear(float channel) {
    // The curve is a straight line near black and a power above it.
    return channel <= 0.04045f ? channel / 12.92f : std::pow((channel + 0.055f) / 1.055f, 2.4f);
}

float LinearToSrgb(float channel) {
    if (channel <= 0.0031308f) return channel * 12.92f;
    return 1.055f * std::pow(channel, 1.0f / 2.4f) - 0.055f;
}

} // namespace engine
