/*
 * Reads font files with FreeType and answers with advances, kerning and glyph quads scaled to font
 * size 1. Advances and quads are worked out on the first request for a character and then kept,
 * and characters that a file lacks are passed on to the fallback font. FreeType loads each glyph
 * into the one slot of its face, so whatever is needed from a glyph has to be read before the next
 * is loaded.
 */
#include "engine/ui/text/Font.h"

#include "engine/core/Error.h"
#include "engine/scene/content/Content.h"
#include "engine/ui/text/GlyphAtlas.h"

#include <freetype/freetype.h>
#include <freetype/ftmodapi.h>

namespace engine {
namespace {

constexpr int EmPixels = 56;
// FreeType reads this property through an untyped pointer, so the type has to stay `FT_Int`.
constexpr FT_Int SpreadPixels = 7;
constexpr float SubpixelsPerPixel = 64.0f;
// Hinting would fit shapes and advances to this one pixel size, while the results are scaled to
// others.
constexpr FT_Int32 LoadFlags = FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP;

float Pixels(FT_Pos subpixels) {
    return static_cast<float>(subpixels) / SubpixelsPerPixel;
}

Font Load(std::string_view path, Font* fallback) {
    return Font(Content::Read(path), path, fallback);
}

} // namespace

struct Font::Face {
    // Closing the library also closes the face opened in it. This body runs before the members are
    // destroyed, so `bytes` is still there.
    ~Face() { FT_Done_FreeType(library); }

    // FreeType reads from these bytes for as long as the face lives.
    std::string bytes;
    FT_Library library = nullptr;
    FT_Face handle = nullptr;
};

// The first call loads all the files, whichever typeface it asks for. The array has to keep the
// order of `Typeface`.
Font& Font::Of(Typeface typeface) {
    // Comes before the fonts that point to it, and is therefore destroyed after them.
    static Font symbols = Load("fonts/Symbols.ttf", nullptr);
    static Font fonts[] = {Load("fonts/Body.otf", &symbols), Load("fonts/Heading.otf", &symbols),
                           Load("fonts/Typewriter.otf", &symbols)};
    return fonts[static_cast<std::size_t>(typeface)];
}

Font::Font(std::string bytes, std::string_view source, Font* fallback)
    : _face(std::make_unique<Face>()), _fallback(fallback) {
    _face->bytes = std::move(bytes);
    const auto* const data = reinterpret_cast<const FT_Byte*>(_face->bytes.data());
    // The checks stop at the first failure. The letter is loaded last because its height is read
    // from the slot below, and a height of 0 would be divided by.
    const bool isReadable = FT_Init_FreeType(&_face->library) == 0 &&
                            FT_New_Memory_Face(_face->library, data, std::ssize(_face->bytes), 0,
                                               &_face->handle) == 0 &&
                            FT_Set_Pixel_Sizes(_face->handle, 0, EmPixels) == 0 &&
                            FT_Load_Char(_face->handle, 'H', LoadFlags) == 0 &&
                            _face->handle->glyph->metrics.height > 0;
    if (!isReadable) throw Error("{}: not a usable font", source);

    FT_Property_Set(_face->library, "bsdf", "spread", &SpreadPixels);
    // Capitals 40 pixels high give 0.7 / 40 = 0.0175 for each pixel.
    _sizePerPixel = CapHeight / Pixels(_face->handle->glyph->metrics.height);
}

// Defined here because destroying `_face` needs the complete `Face`.
Font::~Font() = default;

// Index 0 is FreeType's answer for a character the file lacks. Without a fallback the font keeps
// even those and uses its own glyph for them.
bool Font::Defers(char32_t character) const {
    return _fallback && FT_Get_Char_Index(_face->handle, character) == 0;
}

float Font::Advance(char32_t character) {
    // The 0 put in first stays if the glyph can't be loaded, so a failure isn't tried again.
    const auto [entry, isNew] = _advances.try_emplace(character, 0.0f);
    if (!isNew) return entry->second;

    if (Defers(character)) {
        entry->second = _fallback->Advance(character);
    } else if (FT_Load_Char(_face->handle, character, LoadFlags) == 0) {
        entry->second = Pixels(_face->handle->glyph->advance.x) * _sizePerPixel;
    }
    return entry->second;
}

float Font::Kerning(char32_t left, char32_t right) const {
    const FT_Face face = _face->handle;
    if (!FT_HAS_KERNING(face)) return 0.0f;

    FT_Vector kerning{};
    FT_Get_Kerning(face, FT_Get_Char_Index(face, left), FT_Get_Char_Index(face, right),
                   FT_KERNING_UNFITTED, &kerning);
    return Pixels(kerning.x) * _sizePerPixel;
}

const std::optional<GlyphQuad>& Font::Quad(char32_t character) {
    // An empty result is kept too, so blanks aren't drawn again. References handed out stay valid
    // as the map grows, since its elements don't move.
    const auto [entry, isNew] = _quads.try_emplace(character);
    if (isNew)
        entry->second = Defers(character) ? _fallback->Quad(character) : Rasterize(character);
    return entry->second;
}

std::optional<GlyphQuad> Font::Rasterize(char32_t character) const {
    // A field made from the coverage bitmap is much faster than one made from the outline, and is
    // not confused by overlapping contours.
    const FT_GlyphSlot slot = _face->handle->glyph;
    // The first rendering makes the coverage bitmap and the second turns it into a distance field.
    // A bitmap without rows is a blank and stops in between.
    const bool hasField = FT_Load_Char(_face->handle, character, LoadFlags | FT_LOAD_RENDER) == 0 &&
                          slot->bitmap.rows > 0 && FT_Render_Glyph(slot, FT_RENDER_MODE_SDF) == 0;
    if (!hasField) return std::nullopt;

    const Int2 size(slot->bitmap.width, slot->bitmap.rows);
    const auto uv = GlyphAtlas::Shared().Add(slot->bitmap.buffer, size, slot->bitmap.pitch);
    if (!uv) return std::nullopt;

    // FreeType gives the top edge above the baseline, and the height leads down to the bottom: a
    // top of 40 and a height of 54 put the corner at -14.
    const Vec2 corner(slot->bitmap_left, slot->bitmap_top - size.y);
    return GlyphQuad{{corner * _sizePerPixel, (corner + Vec2(size)) * _sizePerPixel}, *uv};
}

} // namespace engine
