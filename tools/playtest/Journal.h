#pragma once

#include "engine/core/Log.h"

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace playtest {

/// The log of a run, as far as the script has accounted for it.
class Journal {
public:
    /// Whether a line that no earlier call has claimed or passed over contains `text`. If that line
    /// is an error, it counts as expected.
    bool Claim(std::string_view text);

    int Count(engine::Log::Level level) const;
    /// What the lines take up in memory, roughly.
    std::size_t CountBytes() const;
    std::optional<std::string> FirstUnexpectedError() const;
    std::string LastLine() const;

private:
    struct Line {
        engine::Log::Level level;
        std::string text;
        bool isClaimed = false;
    };

    // The servers within the process log from threads of their own.
    mutable std::mutex _mutex;
    std::vector<Line> _lines;
    std::size_t _firstNewLine = 0;
    engine::Log::Listener _listener{[this](engine::Log::Level level, std::string_view text) {
        const std::scoped_lock lock(_mutex);
        _lines.push_back({level, std::string(text)});
    }};
};

} // namespace playtest
