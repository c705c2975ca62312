#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// UTF-8 text. Nothing here depends on the locale.
namespace engine::Text {

/// A malformed byte reads as U+FFFD.
std::u32string Decode(std::string_view text);
std::string Encode(std::u32string_view characters);

/// In characters, not bytes.
int Length(std::string_view text);
/// The first `count` characters.
std::string Left(std::string_view text, int count);

/// These two cover the letters of Latin-1.
std::string ToUpper(std::string_view text);
std::string ToLower(std::string_view text);

std::string_view Trim(std::string_view text);
/// Keeps empty pieces.
std::vector<std::string> Split(std::string_view text, char separator);
std::string Replace(std::string_view text, std::string_view from, std::string_view to);
inline bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

/// "True" or "False".
std::string_view FromBool(bool value);
/// "1234.5"; halves round away from zero.
std::string Fixed(double value, int decimals);
/// "1,234.5".
std::string Grouped(double value, int decimals = 0);

/// These take the whole text, less surrounding space, or nothing.
std::optional<long long> ParseInteger(std::string_view text);
std::optional<double> ParseNumber(std::string_view text);
std::optional<bool> ParseBool(std::string_view text);

/// Percent-encodes all but letters, digits and "-._~", for a path segment or a query value.
std::string EscapeUri(std::string_view text);

} // namespace engine::Text
