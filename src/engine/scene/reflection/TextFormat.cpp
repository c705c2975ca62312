/*
 * Writes values as text by a specifier and fills the numbered places of a format string. `Format`
 * scans the string and hands each place to `FillPlace`, which picks the argument and calls
 * `FormatValue`, where the value's type decides between date, span and number. Failure travels
 * back as an empty optional, so a place that cannot be filled stays as written and an unknown
 * number specifier gives the plain text.
 */
#include "engine/scene/reflection/TextFormat.h"

#include "engine/core/Text.h"

#include <fmt/core.h>

#include <ctime>

namespace engine {
namespace {

// `digits` is the least number of digits before the point. The sign is not counted and stays in
// front: -7 with three digits gives "-007".
std::string Padded(double number, int digits, int decimals) {
    std::string text = Text::Fixed(number, decimals);
    const std::size_t start = text.starts_with('-') ? 1 : 0;
    const auto whole = static_cast<int>(std::min(text.find('.'), text.size()) - start);
    return text.insert(start, static_cast<std::size_t>(std::max(digits - whole, 0)), '0');
}

std::optional<std::string> FormatNumber(double number, std::string_view specifier) {
    // A specifier of only these characters is a pattern. Just the zeros count: "00.0" asks for two
    // whole digits and one decimal, while "#.00" sets no least width and two decimals.
    if (specifier.find_first_not_of("0#.") == specifier.npos) {
        const std::size_t point = std::min(specifier.find('.'), specifier.size());
        const auto digits = std::ranges::count(specifier.substr(0, point), '0');
        const auto decimals = std::ranges::count(specifier.substr(point), '0');
        return Padded(number, static_cast<int>(digits), static_cast<int>(decimals));
    }

    constexpr int MaxPrecision = 15;
    const std::optional<long long> given = Text::ParseInteger(specifier.substr(1));
    // A letter alone passes and gets the default of two below; a letter followed by anything but a
    // number from 0 to 15 is refused.
    if (specifier.size() > 1 && (!given || *given < 0 || *given > MaxPrecision))
        return std::nullopt;
    const auto precision = static_cast<int>(given.value_or(2));
    switch (std::tolower(static_cast<unsigned char>(specifier.front()))) {
    case 'n': return Text::Grouped(number, precision);
    case 'f': return Text::Fixed(number, precision);
    case 'p': return Text::Grouped(number * 100.0, precision) + "%";
    // Here the number is a width, not decimals, so a bare "d" pads nothing instead of taking the
    // default.
    case 'd': return Padded(number, given ? precision : 0, 0);
    default: return std::nullopt;
    }
}

std::string FormatClock(const std::tm& time, std::string_view pattern) {
    const std::pair<std::string_view, int> fields[] = {{"yyyy", time.tm_year + 1900},
                                                       {"MM", time.tm_mon + 1},
                                                       {"dd", time.tm_mday},
                                                       {"HH", time.tm_hour},
                                                       {"hh", time.tm_hour},
                                                       {"mm", time.tm_min},
                                                       {"ss", time.tm_sec}};
    // Backslashes go first, so an escaped separator as in "hh\:mm" comes out as a plain colon.
    std::string text = Text::Replace(pattern, "\\", "");
    for (const auto& [name, number] : fields) {
        // The length of the name is the least width, so larger numbers are not cut. Digits put in
        // here contain no letters, so later names cannot match inside them.
        text = Text::Replace(text, name, fmt::format("{:0{}}", number, name.size()));
    }
    return text;
}

std::string FormatDate(DateTime date, std::string_view pattern) {
    const std::time_t seconds = date.seconds;
    std::tm time{};
    // `DateTime` seconds already hold wall-clock time (see `DateTime::Now`), so they are split as
    // UTC; a local conversion would add the zone offset twice.
    gmtime_r(&seconds, &time);
    return FormatClock(time, pattern);
}

std::string FormatSpan(TimeSpan span, std::string_view pattern) {
    const int seconds = SaturatingInt(std::abs(span.seconds));
    // Hours do not wrap into days: 90000 seconds give 25 hours.
    const std::tm time{
        .tm_sec = seconds % 60, .tm_min = seconds / 60 % 60, .tm_hour = seconds / 3600};
    // The fields were computed from the magnitude, so the sign appears once, in front: -90 seconds
    // as "hh:mm:ss" give "-00:01:30".
    return (span.seconds < 0.0 ? "-" : "") + FormatClock(time, pattern);
}

/// `place` is what stands between the braces.
std::optional<std::string> FillPlace(std::string_view place, const std::vector<Value>& arguments) {
    // Only the first colon separates, so the specifier may hold more of them: "0:hh:mm" is
    // argument 0 with "hh:mm".
    const std::size_t colon = place.find(':');
    const std::optional<long long> index = Text::ParseInteger(place.substr(0, colon));
    if (!index || *index < 0 || *index >= std::ssize(arguments)) return std::nullopt;
    return FormatValue(arguments[static_cast<std::size_t>(*index)],
                       colon == place.npos ? "" : place.substr(colon + 1));
}

} // namespace

std::string FormatValue(const Value& value, std::string_view specifier) {
    if (specifier.empty()) return value.ToText();
    if (const auto date = value.Exactly<DateTime>()) return FormatDate(*date, specifier);
    if (const auto span = value.Exactly<TimeSpan>()) return FormatSpan(*span, specifier);
    if (!value.IsNumber()) return value.ToText();
    return FormatNumber(*value.To<double>(), specifier).value_or(value.ToText());
}

std::string Format(std::string_view format, const std::vector<Value>& arguments) {
    std::string text;
    while (!format.empty()) {
        const bool isEscape = format.starts_with("{{") || format.starts_with("}}");
        // Stays `npos` for an escape, an ordinary character and a brace that is never closed; all
        // three then take the one-character path.
        const std::size_t end =
            !isEscape && format.starts_with('{') ? format.find('}') : format.npos;
        const auto filled =
            end == format.npos ? std::nullopt : FillPlace(format.substr(1, end - 1), arguments);
        // Without a filled place, one character is written and one is skipped, or two for an
        // escape. An unknown "{9}" thus passes through piece by piece, and "{{0}}" becomes "{0}".
        text += filled.value_or(std::string(1, format.front()));
        format.remove_prefix(filled ? end + 1 : isEscape ? 2 : 1);
    }
    return text;
}

} // namespace engine
