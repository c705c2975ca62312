#include "engine/services/Analytics.h"

#include "engine/core/Log.h"

#include <ctime>
#include <fstream>
#include <utility>

namespace engine {

Analytics::Analytics(std::filesystem::path file, std::uintmax_t maxFileSize)
    : _file(std::move(file)), _maxFileSize(maxFileSize) {}

void Analytics::ReportCustomEvent(std::string_view name, const Json& parameters) {
    Json event = Json::Object({{"time", std::time(nullptr)}, {"event", name}});
    if (!parameters.IsNull()) event.Set("parameters", parameters);
    const std::string line = event.Dump() + '\n';

    MakeRoom(line.size());
    std::ofstream stream(_file, std::ios::app);
    stream << line << std::flush;
    if (!stream && !std::exchange(_hasWarned, true)) {
        Log::Warning("Cannot write analytics to {}", _file.string());
    }
}

void Analytics::MakeRoom(std::size_t lineSize) const {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(_file, error);
    if (error) {
        std::filesystem::create_directories(_file.parent_path(), error);
    } else if (size + lineSize > _maxFileSize) {
        std::filesystem::rename(_file, _file.string() + ".old", error);
    }
}

} // namespace engine
