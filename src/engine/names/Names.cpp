#include "engine/names/Names.h"

#include "engine/core/Error.h"
#include "engine/core/Text.h"

#include <fmt/format.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/uspoof.h>
#include <unicode/utf8.h>

#include <memory>

namespace engine::Names {
namespace {

/// Controls, the marks that steer text direction or join letters, line and paragraph breaks, and
/// code points with no character, from the unassigned to the halves of a pair.
bool IsInvisible(UChar32 c) {
    switch (u_charType(c)) {
    case U_CONTROL_CHAR:
    case U_FORMAT_CHAR:
    case U_LINE_SEPARATOR:
    case U_PARAGRAPH_SEPARATOR:
    case U_UNASSIGNED:
    case U_SURROGATE:
    case U_PRIVATE_USE_CHAR: return true;
    default: return u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
    }
}

/// Letters and symbols that draw nothing though they are neither space nor invisible: the blank
/// braille pattern and the Hangul fillers.
bool IsBlankGlyph(UChar32 c) {
    return c == 0x2800 || c == 0x115f || c == 0x1160 || c == 0x3164 || c == 0xffa0;
}

bool IsMark(UChar32 c) {
    const auto type = u_charType(c);
    return type == U_NON_SPACING_MARK || type == U_ENCLOSING_MARK ||
           type == U_COMBINING_SPACING_MARK;
}

/// The service reads names from JSON, which holds UTF-8 alone, but the other player's game may
/// send any bytes; decoding would make a broken sequence pass as a replacement character.
bool IsUtf8(std::string_view name) {
    const auto size = static_cast<int32_t>(name.size());
    for (int32_t i = 0; i < size;) {
        UChar32 c = 0;
        U8_NEXT(name.data(), i, size, c);
        if (c < 0) return false;
    }
    return true;
}

icu::UnicodeString Decode(std::string_view name) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(name.data(), name.size()));
}

bool IsBlank(const icu::UnicodeString& text) {
    for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
        const UChar32 c = text.char32At(i);
        if (!u_isUWhiteSpace(c) && !IsBlankGlyph(c)) return false;
    }
    return true;
}

bool HasBlankGlyph(const icu::UnicodeString& text) {
    for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
        if (IsBlankGlyph(text.char32At(i))) return true;
    }
    return false;
}

/// Counted on the decomposed form, so that a letter written with its accent counts that accent.
bool HasPiledMarks(const icu::UnicodeString& text) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* const decomposing = icu::Normalizer2::getNFDInstance(status);
    const icu::UnicodeString decomposed =
        U_SUCCESS(status) ? decomposing->normalize(text, status) : text;
    int run = 0;
    for (int32_t i = 0; i < decomposed.length(); i = decomposed.moveIndex32(i, 1)) {
        run = IsMark(decomposed.char32At(i)) ? run + 1 : 0;
        if (run > MaxMarksPerCharacter) return true;
    }
    return false;
}

/// Letters of two alphabets that hold look-alikes of each other, such as a Cyrillic "А" among
/// Latin letters. A name may mix Latin with the Chinese, Japanese or Korean scripts, as their
/// writers do, or with one other script but Cyrillic, Greek and Cherokee.
bool MixesLookAlikeScripts(const icu::UnicodeString& text) {
    // Set up once; checking with it changes nothing, so threads share it.
    static const std::unique_ptr<USpoofChecker, void (*)(USpoofChecker*)> checker = [] {
        UErrorCode status = U_ZERO_ERROR;
        USpoofChecker* const made = uspoof_open(&status);
        uspoof_setChecks(made, USPOOF_RESTRICTION_LEVEL | USPOOF_MIXED_NUMBERS, &status);
        uspoof_setRestrictionLevel(made, USPOOF_MODERATELY_RESTRICTIVE);
        if (U_FAILURE(status)) throw Error("The text library has no data for telling look-alikes");
        return std::unique_ptr<USpoofChecker, void (*)(USpoofChecker*)>(made, &uspoof_close);
    }();
    UErrorCode status = U_ZERO_ERROR;
    const int32_t result = uspoof_check2UnicodeString(checker.get(), text, nullptr, &status);
    return U_SUCCESS(status) && result != 0;
}

/// The objections that display and author names share, past their lengths.
std::optional<std::string> LookObjection(const icu::UnicodeString& text) {
    if (HasBlankGlyph(text)) return "Name can't hold characters that show as blank";
    if (HasPiledMarks(text)) {
        return fmt::format("Name can't hold more than {} marks on a letter", MaxMarksPerCharacter);
    }
    if (MixesLookAlikeScripts(text)) return "Name can't mix alphabets whose letters look alike";
    return std::nullopt;
}

bool HasInvisible(const icu::UnicodeString& text) {
    for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
        // A space is not invisible, but a tab or a line feed is a control.
        if (IsInvisible(text.char32At(i))) return true;
    }
    return false;
}

icu::UnicodeString TrimSpace(const icu::UnicodeString& text) {
    int32_t first = 0;
    int32_t end = text.length();
    while (first < end && u_isUWhiteSpace(text.char32At(first)))
        first = text.moveIndex32(first, 1);
    while (end > first && u_isUWhiteSpace(text.char32At(text.moveIndex32(end, -1)))) {
        end = text.moveIndex32(end, -1);
    }
    return text.tempSubStringBetween(first, end);
}

} // namespace

std::optional<std::string> DisplayNameObjection(std::string_view name) {
    if (!IsUtf8(name)) return "Name must be UTF-8 text";
    const icu::UnicodeString text = Decode(name);
    if (IsBlank(text)) return "Name can't be empty";
    const int length = engine::Text::Length(name);
    if (length < MinDisplayNameLength || length > MaxDisplayNameLength) {
        return fmt::format("Name must be between {} and {} characters", MinDisplayNameLength,
                           MaxDisplayNameLength);
    }
    if (HasInvisible(text)) return "Name can't hold invisible or control characters";
    return LookObjection(text);
}

std::optional<std::string> AuthorNameObjection(std::string_view name) {
    if (!IsUtf8(name)) return "Name must be UTF-8 text";
    const icu::UnicodeString text = Decode(name);
    if (IsBlank(text) || engine::Text::Length(name) > MaxAuthorNameLength) {
        return fmt::format("Name must have 1 to {} characters", MaxAuthorNameLength);
    }
    if (HasInvisible(text)) return "Name cannot hold invisible or control characters";
    if (engine::Text::Contains(name, ",")) return "Name cannot contain a comma";
    return LookObjection(text);
}

std::string AuthorKey(std::string_view name) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* const folding = icu::Normalizer2::getNFKCCasefoldInstance(status);
    icu::UnicodeString folded =
        U_SUCCESS(status) ? folding->normalize(Decode(name), status) : Decode(name);
    if (U_FAILURE(status)) folded = Decode(name);
    icu::UnicodeString visible;
    for (int32_t i = 0; i < folded.length(); i = folded.moveIndex32(i, 1)) {
        if (!IsInvisible(folded.char32At(i))) visible.append(folded.char32At(i));
    }
    std::string key;
    TrimSpace(visible).toUTF8String(key);
    return key;
}

} // namespace engine::Names
