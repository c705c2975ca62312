/*
 * Stores each log line as it arrives and lets a script claim them in order. Claim moves a mark
 * forward through the lines, while FirstUnexpectedError looks through them all, whatever the mark.
 * One mutex guards both lines and mark.
 */
#include "playtest/Journal.h"

#include "engine/core/Text.h"

#include <algorithm>

namespace playtest {

using namespace engine;

bool Journal::Claim(std::string_view text) {
    const std::scoped_lock lock(_mutex);
    for (std::size_t index = _firstNewLine; index < _lines.size(); ++index) {
        if (!Text::Contains(_lines[index].text, text)) continue;
        _lines[index].isClaimed = true;
        // Lines passed over cannot be claimed later: a match at index 5 makes the next search
        // start at 6. A failed search leaves the mark alone, so it can be repeated as lines come
        // in.
        _firstNewLine = index + 1;
        return true;
    }
    return false;
}

int Journal::Count(Log::Level level) const {
    const std::scoped_lock lock(_mutex);
    return static_cast<int>(std::ranges::count(_lines, level, &Line::level));
}

std::size_t Journal::CountBytes() const {
    const std::scoped_lock lock(_mutex);
    std::size_t bytes = _lines.capacity() * sizeof(Line);
    for (const Line& line : _lines) {
        // Short texts live within the string itself.
        if (line.text.capacity() > std::string().capacity()) bytes += line.text.capacity() + 1;
    }
    return bytes;
}

std::optional<std::string> Journal::FirstUnexpectedError() const {
    const std::scoped_lock lock(_mutex);
    for (const Line& line : _lines) {
        if (line.level == Log::Level::Error && !line.isClaimed) return line.text;
    }
    return std::nullopt;
}

std::string Journal::LastLine() const {
    const std::scoped_lock lock(_mutex);
    return _lines.empty() ? "" : _lines.back().text;
}

} // namespace playtest
