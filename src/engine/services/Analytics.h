#pragma once

#include "engine/core/Json.h"

#include <filesystem>

namespace engine {

/// Usage events, one JSON object a line in a local file that only the player may read. Nothing
/// leaves the machine.
class Analytics {
public:
    /// A file that would outgrow `maxFileSize` becomes "<file>.old", in place of the one before.
    explicit Analytics(std::filesystem::path file, std::uintmax_t maxFileSize = 512 << 10);

    /// `parameters` is an object, or null for none. A failure to write is logged, once.
    void ReportCustomEvent(std::string_view name, const Json& parameters = {});

private:
    void MakeRoom(std::size_t lineSize) const;
    bool Append(std::string_view line) const;

    std::filesystem::path _file;
    std::uintmax_t _maxFileSize;
    bool _hasWarned = false;
};

} // namespace engine
