#pragma once

#include "engine/ui/graphics/TriangleStream.h"
#include "engine/ui/text/Font.h"

#include <span>

namespace engine {

struct TextStyle {
    Typeface typeface = Typeface::Body;
    float size = 24.0f;
    /// Multiplies the usual distance between lines.
    float lineSpacing = 1.0f;
    /// Added after each character, as a share of the size.
    float letterSpacing = 0.0f;
    /// Obeys <size=75%>, <size=18> and <color=#rrggbb[aa]> until their closing tags.
    bool isRich = false;

    bool operator==(const TextStyle&) const = default;
};

/// A text broken into lines and measured.
class TextLayout {
public:
    TextLayout() = default;
    /// Lines break at spaces to stay within `maxWidth`, and inside a word that is wider by itself.
    TextLayout(std::string_view text, const TextStyle& style, float maxWidth = Infinity);

    Vec2 Size() const { return _size; }
    int LineCount() const { return static_cast<int>(_lines.size()); }
    bool BreaksAWord() const { return _breaksAWord; }
    /// The characters without their tags.
    std::string PlainText() const;

    /// `alignment` runs from (0, 0), the bottom left of `box`, to (1, 1).
    void AppendTo(TriangleStream& mesh, const Rect& box, Vec2 alignment, Color color) const;

private:
    struct Character {
        char32_t code = 0;
        float size = 0.0f;
        std::optional<Color> color;
        float advance = 0.0f;
    };
    struct Line {
        std::size_t begin = 0;
        std::size_t end = 0;
        Vec2 size{};
        float fontSize = 0.0f;
    };

    void ReadCharacters(std::u32string_view text);
    void MeasureCharacters();
    void BreakLines(float maxWidth);
    void AddLine(std::size_t begin, std::size_t end);

    TextStyle _style;
    std::vector<Character> _characters;
    std::vector<Line> _lines;
    Vec2 _size{};
    bool _breaksAWord = false;
};

} // namespace engine
