#pragma once

#include "engine/core/Log.h"

#include <algorithm>
#include <string>
#include <vector>

namespace support {

/// Records what is logged while it lives.
class LogCapture {
public:
    /// How many lines contain `text`.
    int Count(std::string_view text) const {
        return static_cast<int>(std::ranges::count_if(
            _lines, [text](const std::string& line) { return line.find(text) != line.npos; }));
    }
    bool Contains(std::string_view text) const { return Count(text) > 0; }

    const std::vector<std::string>& Lines() const { return _lines; }
    /// The warnings and errors.
    const std::vector<std::string>& Problems() const { return _problems; }

private:
    std::vector<std::string> _lines;
    std::vector<std::string> _problems;
    engine::Log::Listener _listener{[this](engine::Log::Level level, std::string_view line) {
        _lines.emplace_back(line);
        if (level != engine::Log::Level::Info) _problems.emplace_back(line);
    }};
};

} // namespace support
