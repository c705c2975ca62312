#pragma once

#include "engine/core/Geometry.h"

#include <array>
#include <memory>
#include <string>
#include <unordered_map>

namespace engine {

enum class Typeface { Body, Heading, Typewriter };
constexpr auto EnumNames(Typeface) {
    return std::array{"Body", "Heading", "Typewriter"};
}

/// A glyph's place around its origin on the baseline, and in the `GlyphAtlas`.
struct GlyphQuad {
    Rect bounds;
    Rect uv;
};

/// A font file. All measures are for font size 1, and every font is scaled to the same height of
/// capitals, so that typefaces can be swapped without touching a layout.
class Font {
public:
    static constexpr float CapHeight = 0.7f;

    /// Reads the typeface's file under fonts/ on first use.
    static Font& Of(Typeface typeface);

    /// `fallback` supplies the characters that the file lacks. Throws for a corrupt file.
    Font(std::string bytes, std::string_view source, Font* fallback);
    ~Font();

    float Advance(char32_t character);
    float Kerning(char32_t left, char32_t right) const;
    /// Draws the glyph into the atlas on first use. None for a blank.
    const std::optional<GlyphQuad>& Quad(char32_t character);

private:
    struct Face;

    bool Defers(char32_t character) const;
    std::optional<GlyphQuad> Rasterize(char32_t character) const;

    std::unique_ptr<Face> _face;
    Font* _fallback = nullptr;
    float _sizePerPixel = 0.0f;
    std::unordered_map<char32_t, float> _advances;
    std::unordered_map<char32_t, std::optional<GlyphQuad>> _quads;
};

} // namespace engine
