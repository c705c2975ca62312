/*
 * Checks names that players enter and derives the key under which author names compare equal. Both
 * checks decode the UTF-8 to code points, return the first objection that applies, and return
 * nullopt for an accepted name. The key is built separately and rejects nothing, so it also copes
 * with names that the checks would refuse.
 */
#include "server/Names.h"

#include "engine/core/Text.h"

#include <fmt/format.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace server::Names {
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
    // Catches what the categories miss, such as variation selectors, which are marks, and the
    // Hangul filler, which counts as a letter.
    default: return u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
    }
}

icu::UnicodeString Decode(std::string_view name) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(name.data(), name.size()));
}

// True for empty text as well, since the loop then never runs.
bool IsBlank(const icu::UnicodeString& text) {
    for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
        if (!u_isUWhiteSpace(text.char32At(i))) return false;
    }
    return true;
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
    // `end` is exclusive, so the code point before it is tested: "  ab " goes from 0 and 5 to 2
    // and 4.
    while (end > first && u_isUWhiteSpace(text.char32At(text.moveIndex32(end, -1)))) {
        end = text.moveIndex32(end, -1);
    }
    // The result borrows the buffer of `text`, which must outlive it unchanged.
    return text.tempSubStringBetween(first, end);
}

} // namespace

std::optional<std::string> DisplayNameObjection(std::string_view name) {
    const icu::UnicodeString text = Decode(name);
    if (IsBlank(text)) return "Name can't be empty";
    const int length = engine::Text::Length(name);
    if (length < MinDisplayNameLength || length > MaxDisplayNameLength) {
        return fmt::format("Name must be between {} and {} characters", MinDisplayNameLength,
                           MaxDisplayNameLength);
    }
    if (HasInvisible(text)) return "Name can't hold invisible or control characters";
    return std::nullopt;
}

std::optional<std::string> AuthorNameObjection(std::string_view name) {
    const icu::UnicodeString text = Decode(name);
    if (IsBlank(text) || engine::Text::Length(name) > MaxAuthorNameLength) {
        return fmt::format("Name must have 1 to {} characters", MaxAuthorNameLength);
    }
    if (HasInvisible(text)) return "Name cannot hold invisible or control characters";
    if (engine::Text::Contains(name, ",")) return "Name cannot contain a comma";
    return std::nullopt;
}

std::string AuthorKey(std::string_view name) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* const folding = icu::Normalizer2::getNFKCCasefoldInstance(status);
    // If folding is unavailable or fails, the key falls back to the name as typed, so case then
    // still counts.
    icu::UnicodeString folded =
        U_SUCCESS(status) ? folding->normalize(Decode(name), status) : Decode(name);
    if (U_FAILURE(status)) folded = Decode(name);
    icu::UnicodeString visible;
    for (int32_t i = 0; i < folded.length(); i = folded.moveIndex32(i, 1)) {
        // Tabs go too, being controls, while inner spaces stay: "A\tB" gives "ab" but "A B" gives
        // "a b".
        if (!IsInvisible(folded.char32At(i))) visible.append(folded.char32At(i));
    }
    std::string key;
    // Trimming comes last because dropping an invisible character can expose a space at either
    // end.
    TrimSpace(visible).toUTF8String(key);
    return key;
}

} // namespace server::Names
