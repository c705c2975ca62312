/*
 * Turns a text into characters with their own size, colour and advance, breaks them into lines and
 * emits a quad for each visible glyph. The constructor's steps build on one another: tags set the
 * sizes, sizes scale the advances, and advances decide the breaks. Lines hold ranges of indices
 * into the characters, so these must not change once the lines are made. Positions are worked out
 * only when drawing, so one layout can be drawn in different boxes.
 */
#include "engine/ui/text/TextLayout.h"

#include "engine/core/Text.h"

namespace engine {
namespace {

constexpr float LineHeight = 1.25f;
constexpr float SpacesPerTab = 4.0f;
// A box that was sized to its text must not wrap it for a rounding error.
constexpr float WidthTolerance = 0.01f;
// Counts the brackets too. A `<` without a `>` this near is plain text, which also keeps the
// search short.
constexpr std::size_t LongestTag = 24;

bool IsBlank(char32_t code) {
    return code == U' ' || code == U'\t';
}

/// The sizes and colours of the tags that are open.
class TagStack {
public:
    explicit TagStack(float baseSize) : _baseSize(baseSize) {}

    float Size() const { return _sizes.empty() ? _baseSize : _sizes.back(); }
    std::optional<Color> GetColor() const {
        return _colors.empty() ? std::nullopt : std::optional(_colors.back());
    }

    /// Obeys the tag that `text` starts with and returns its length; 0 when it starts with none.
    std::size_t Consume(std::u32string_view text) {
        if (!text.starts_with(U'<')) return 0;
        const std::size_t close = text.substr(0, LongestTag).find(U'>');
        if (close == text.npos) return 0;
        // For `<size=18>` the `>` is at 8, the tag between the brackets has 7 characters, and 9
        // are consumed. A tag that isn't obeyed gives 0 and is shown as written.
        return Obey(Text::Encode(text.substr(1, close - 1))) ? close + 1 : 0;
    }

private:
    bool Obey(std::string_view tag) {
        // A closing tag is obeyed even when nothing is open, so it doesn't show up in the text.
        if (tag == "/size") return Close(_sizes);
        if (tag == "/color") return Close(_colors);

        // Without a `=`, `find` gives `npos`, adding 1 wraps to 0, and `value` is the whole tag.
        // It then goes unused, as both prefixes below contain a `=`.
        const std::string_view value = tag.substr(tag.find('=') + 1);
        if (tag.starts_with("size=")) return Open(_sizes, ParseSize(value));
        if (tag.starts_with("color=")) return Open(_colors, Color::Parse(value));
        return false;
    }

    // A percentage refers to the base size, not to the tag around it: with a base of 24, 75% is 18
    // at any depth. Zero and negative sizes are refused.
    std::optional<float> ParseSize(std::string_view value) const {
        const bool isPercentage = value.ends_with('%');
        const auto number = Text::ParseNumber(value.substr(0, value.size() - isPercentage));
        if (!number || *number <= 0.0) return std::nullopt;
        return static_cast<float>(isPercentage ? *number / 100.0 * _baseSize : *number);
    }

    template <class T>
    static bool Open(std::vector<T>& stack, const std::optional<T>& value) {
        if (value) stack.push_back(*value);
        return value.has_value();
    }
    template <class T>
    static bool Close(std::vector<T>& stack) {
        if (!stack.empty()) stack.pop_back();
        return true;
    }

    float _baseSize;
    // Sizes and colours have separate stacks, so their tags may overlap without being closed in
    // reverse order.
    std::vector<float> _sizes;
    std::vector<Color> _colors;
};

} // namespace

TextLayout::TextLayout(std::string_view text, const TextStyle& style, float maxWidth)
    : _style(style) {
    // An empty text has no lines at all, whereas a text made only of tags gets one empty line.
    if (text.empty()) return;
    ReadCharacters(Text::Decode(text));
    MeasureCharacters();
    BreakLines(maxWidth + WidthTolerance);
}

void TextLayout::ReadCharacters(std::u32string_view text) {
    TagStack tags(_style.size);
    while (!text.empty()) {
        const std::size_t tagLength = _style.isRich ? tags.Consume(text) : 0;
        // Carriage returns are dropped, so a Windows line ending counts as one break.
        if (tagLength == 0 && text.front() != U'\r') {
            _characters.push_back({text.front(), tags.Size(), tags.GetColor()});
        }
        // Removes at least one character, or the loop wouldn't end.
        text.remove_prefix(std::max<std::size_t>(tagLength, 1));
    }
}

void TextLayout::MeasureCharacters() {
    Font& font = Font::Of(_style.typeface);
    for (std::size_t i = 0; i < _characters.size(); ++i) {
        Character& character = _characters[i];
        float advance = character.code == U'\t' ? font.Advance(U' ') * SpacesPerTab
                                                : font.Advance(character.code);
        if (i + 1 < _characters.size()) {
            // Kerning with the next character is part of this one's advance, so the sum over a
            // line needs no look at pairs.
            advance += font.Kerning(character.code, _characters[i + 1].code);
        }
        // All three parts are for font size 1: 0.5 with a kerning of -0.02 and a spacing of 0.04
        // gives 10.4 at size 20.
        character.advance = (advance + _style.letterSpacing) * character.size;
    }
}

// Fills each line as far as it goes and breaks before the word that runs over. With a width of 100
// and advances of 10, six letters, a space and six more break at the fourth letter of the second
// word; its first three move down and the new line starts at a width of 30.
void TextLayout::BreakLines(float maxWidth) {
    std::size_t lineBegin = 0;
    std::size_t wordBegin = 0;
    float lineWidth = 0.0f;
    float wordWidth = 0.0f;
    for (std::size_t i = 0; i < _characters.size(); ++i) {
        const Character& character = _characters[i];
        if (character.code == U'\n') {
            // The line break itself belongs to no line. One at the very end leaves an empty last
            // line.
            AddLine(lineBegin, i);
            lineBegin = wordBegin = i + 1;
            lineWidth = wordWidth = 0.0f;
            continue;
        }
        // Blanks may run over the edge, as `AddLine` trims them. The test against `lineBegin`
        // gives each line at least one character, even in a box narrower than that.
        if (!IsBlank(character.code) && i > lineBegin && lineWidth + character.advance > maxWidth) {
            // The word has the line to itself, so there is no earlier place to break and it is
            // split here.
            if (wordBegin == lineBegin) {
                _breaksAWord = true;
                wordBegin = i;
                wordWidth = 0.0f;
            }
            AddLine(lineBegin, wordBegin);
            lineBegin = wordBegin;
            // The part of the word that moves down has been measured already.
            lineWidth = wordWidth;
        }
        lineWidth += character.advance;
        wordWidth += character.advance;
        if (IsBlank(character.code)) {
            wordBegin = i + 1;
            wordWidth = 0.0f;
        }
    }
    AddLine(lineBegin, _characters.size());
}

void TextLayout::AddLine(std::size_t begin, std::size_t end) {
    // Trailing blanks would shift text that is centred or aligned to the right.
    while (end > begin && IsBlank(_characters[end - 1].code)) {
        --end;
    }
    // An empty line takes the style's size, so that it still has a height.
    Line line{.begin = begin, .end = end, .fontSize = begin == end ? _style.size : 0.0f};
    for (std::size_t i = begin; i < end; ++i) {
        line.size.x += _characters[i].advance;
        line.fontSize = std::max(line.fontSize, _characters[i].size);
    }
    // The largest character sets the height: at size 20 with a line spacing of 1 it is 25.
    line.size.y = line.fontSize * LineHeight * _style.lineSpacing;
    _size = {std::max(_size.x, line.size.x), _size.y + line.size.y};
    _lines.push_back(line);
}

// Breaks made by wrapping don't appear here, only those in the text itself.
std::string TextLayout::PlainText() const {
    std::u32string codes;
    for (const Character& character : _characters) {
        codes += character.code;
    }
    return Text::Encode(codes);
}

void TextLayout::AppendTo(TriangleStream& mesh, const Rect& box, Vec2 alignment,
                          Color color) const {
    // The text's upper edge. In a box of 100 from 0, a text 40 high at 0.5 has 30 below it, so its
    // top is at 70.
    float top = box.min.y + (box.Height() - _size.y) * alignment.y + _size.y;
    // The baseline lies half the line's height plus half that of the capitals below `top`. A line
    // of 25 at size 20 has capitals of 14, so it is 19.5 down, with 5.5 free above and below them.
    for (const Line& line : _lines) {
        // The capitals are centred in the line, which is what looks centred on a button.
        Vec2 pen(box.min.x + (box.Width() - line.size.x) * alignment.x,
                 top - (line.size.y + Font::CapHeight * line.fontSize) * 0.5f);
        for (std::size_t i = line.begin; i < line.end; ++i) {
            const Character& character = _characters[i];
            const auto& quad = Font::Of(_style.typeface).Quad(character.code);
            if (quad && !IsBlank(character.code)) {
                const Rect place{pen + quad->bounds.min * character.size,
                                 pen + quad->bounds.max * character.size};
                // A tag's colour replaces the label's but still fades with it. Without a tag the
                // alpha is first set to 1, or the label's would be multiplied in twice.
                const Color own = character.color.value_or(color.WithAlpha(1.0f));
                AppendQuad(mesh, place, quad->uv, own.WithAlpha(own.a * color.a));
            }
            // Moves on for blanks and missing glyphs as well, which keeps their room in the line.
            pen.x += character.advance;
        }
        top -= line.size.y;
    }
}

} // namespace engine
