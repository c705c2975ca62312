/*
 * Decodes and encodes UTF-8, and handles case, splitting, number formatting and strict parsing
 * without any shared state. `TakeCharacter` is the one decoder: `Decode`, `Length` and `Left` all
 * consume a view through it, so they agree on what counts as a character, malformed bytes
 * included. Case changes decode, shift and encode again, while the parsers trim first and answer
 * with nothing on failure.
 */
#include "engine/core/Text.h"

#include <fmt/core.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>

namespace engine::Text {
namespace {

constexpr char32_t Replacement = 0xfffd;
constexpr char32_t CaseDistance = U'a' - U'A';

/// Takes one character off the front of `text`, which must not be empty.
char32_t TakeCharacter(std::string_view& text) {
    const auto lead = static_cast<unsigned char>(text.front());
    text.remove_prefix(1);
    // The leading one bits of the first byte give the sequence length: none for ASCII, three for
    // 1110xxxx. A single one marks a continuation byte, which cannot start a character.
    const int length = std::countl_one(lead);
    if (length == 0) return lead;
    if (length == 1 || length > 4) return Replacement;

    char32_t character = lead & (0x7f >> length);
    for (int index = 1; index < length; ++index) {
        // The unexpected byte stays in `text` and is read as the start of the next character, so a
        // cut-off sequence before "A" gives U+FFFD and then "A".
        if (text.empty() || (text.front() & 0xc0) != 0x80) return Replacement;
        character = character << 6 | (text.front() & 0x3f);
        text.remove_prefix(1);
    }
    // Indexed by length, the smallest value that needs that many bytes. It rejects overlong forms:
    // C0 80 decodes to 0, below 0x80.
    constexpr char32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    const bool isSurrogate = character >= 0xd800 && character <= 0xdfff;
    const bool isValid = character >= Smallest[length] && character <= 0x10ffff && !isSurrogate;
    return isValid ? character : Replacement;
}

bool IsUpper(char32_t c) {
    // The multiplication sign sits among the Latin-1 capitals but is no letter; shifting it would
    // produce the division sign.
    return (c >= U'A' && c <= U'Z') || (c >= U'À' && c <= U'Þ' && c != U'×');
}

template <class Number>
std::optional<Number> Parse(std::string_view text) {
    text = Trim(text);
    // `from_chars` accepts no plus sign, so one is removed here. "+-5" keeps its plus and
    // therefore fails.
    if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
    Number number{};
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    // Requiring the end to be reached rejects "12px"; a value too large for the type sets `error`
    // and gives nothing as well.
    return error == std::errc() && stop == end ? std::optional(number) : std::nullopt;
}

} // namespace

std::u32string Decode(std::string_view text) {
    std::u32string characters;
    while (!text.empty()) {
        characters += TakeCharacter(text);
    }
    return characters;
}

std::string Encode(std::u32string_view characters) {
    std::string text;
    for (const char32_t character : characters) {
        if (character < 0x80) {
            text += static_cast<char>(character);
            continue;
        }
        const int trailing = character < 0x800 ? 1 : character < 0x10000 ? 2 : 3;
        // The shift leaves the length marker in the low byte, and the cast drops the rest. For
        // U+00E9, one trailing byte gives C0 | 03 = C3, followed by A9.
        text += static_cast<char>(0xff80 >> trailing | character >> 6 * trailing);
        for (int index = trailing - 1; index >= 0; --index) {
            text += static_cast<char>(0x80 | (character >> 6 * index & 0x3f));
        }
    }
    return text;
}

int Length(std::string_view text) {
    int length = 0;
    for (; !text.empty(); ++length) {
        TakeCharacter(text);
    }
    return length;
}

std::string Left(std::string_view text, int count) {
    std::string_view rest = text;
    for (; count > 0 && !rest.empty(); --count) {
        TakeCharacter(rest);
    }
    // `rest` is what remains after the counted characters, so the cut never falls inside one. A
    // count of zero or less gives an empty string.
    return std::string(text.substr(0, text.size() - rest.size()));
}

std::string ToUpper(std::string_view text) {
    std::u32string characters = Decode(text);
    for (char32_t& character : characters) {
        // For characters below 32 the unsigned subtraction wraps to a huge value, which `IsUpper`
        // rejects.
        if (IsUpper(character - CaseDistance)) character -= CaseDistance;
    }
    return Encode(characters);
}

std::string ToLower(std::string_view text) {
    std::u32string characters = Decode(text);
    for (char32_t& character : characters) {
        if (IsUpper(character)) character += CaseDistance;
    }
    return Encode(characters);
}

std::string_view Trim(std::string_view text) {
    constexpr std::string_view Space = " \t\r\n\f\v";
    const std::size_t first = text.find_first_not_of(Space);
    if (first == text.npos) return text.substr(text.size());
    return text.substr(first, text.find_last_not_of(Space) - first + 1);
}

std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    // "a,,b" gives "a", "" and "b". The remainder is added after the loop, so empty text still
    // yields one empty piece.
    for (std::size_t end; (end = text.find(separator)) != text.npos; text.remove_prefix(end + 1)) {
        pieces.emplace_back(text.substr(0, end));
    }
    pieces.emplace_back(text);
    return pieces;
}

std::string Replace(std::string_view text, std::string_view from, std::string_view to) {
    std::string result;
    // An empty `from` would match at 0 forever without advancing. The search resumes behind each
    // match, so inserted text is not searched again.
    for (std::size_t at; !from.empty() && (at = text.find(from)) != text.npos;) {
        result.append(text.substr(0, at)).append(to);
        text.remove_prefix(at + from.size());
    }
    return result.append(text);
}

std::string_view FromBool(bool value) {
    return value ? "True" : "False";
}

std::string Fixed(double value, int decimals) {
    // Rounding before formatting settles exact halves: 0.125 at two decimals becomes 12.5, then
    // 13, then 0.13, where formatting alone would give 0.12.
    const double scale = std::pow(10.0, decimals);
    // Adding zero turns a negative zero into a plain one.
    return fmt::format("{:.{}f}", std::round(value * scale) / scale + 0.0, decimals);
}

std::string Grouped(double value, int decimals) {
    std::string text = Fixed(value, decimals);
    const std::size_t firstDigit = text.starts_with('-') ? 1 : 0;
    // Works leftward from the decimal point, or from the end if there is none. In "-123456.7" it
    // inserts at 4 and stops, since 4 is not beyond 1 + 3, so no comma follows the sign.
    for (std::size_t at = std::min(text.find('.'), text.size()); at > firstDigit + 3;) {
        at -= 3;
        text.insert(at, 1, ',');
    }
    return text;
}

std::optional<long long> ParseInteger(std::string_view text) {
    return Parse<long long>(text);
}

std::optional<double> ParseNumber(std::string_view text) {
    const std::optional<double> number = Parse<double>(text);
    // `from_chars` also reads "inf" and "nan", which are turned away here.
    return number && std::isfinite(*number) ? number : std::nullopt;
}

std::optional<bool> ParseBool(std::string_view text) {
    const std::string word = ToLower(Trim(text));
    if (word != "true" && word != "false") return std::nullopt;
    return word == "true";
}

std::string EscapeUri(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        const bool isPlain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                             (c >= '0' && c <= '9') || Contains("-._~", {&c, 1});
        // Bytes are escaped one at a time, so U+00E9 becomes %C3%A9. The unsigned cast keeps bytes
        // above 127 from being formatted as negative numbers.
        escaped +=
            isPlain ? std::string(1, c) : fmt::format("%{:02X}", static_cast<unsigned char>(c));
    }
    return escaped;
}

} // namespace engine::Text
