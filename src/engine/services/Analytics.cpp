/*
 * Turns a usage event into one line of JSON and appends it to a local file. Reporting first makes
 * room, by creating the folder or moving a full file aside, then opens, writes and closes the
 * file, so no descriptor stays open between events.
 */
#include "engine/services/Analytics.h"

#include "engine/core/Error.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <utility>

namespace engine {

Analytics::Analytics(std::filesystem::path file, std::uintmax_t maxFileSize)
    : _file(std::move(file)), _maxFileSize(maxFileSize) {}

void Analytics::ReportCustomEvent(std::string_view name, const Json& parameters) {
    Json event = Json::Object({{"time", std::time(nullptr)}, {"event", name}});
    if (!parameters.IsNull()) event.Set("parameters", parameters);
    const std::string line = event.Dump() + '\n';

    MakeRoom(line.size());
    // The flag is exchanged only after a failed append, so the first failure warns and later ones
    // stay silent.
    if (!Append(line) && !std::exchange(_hasWarned, true)) {
        Log::Warning("Cannot write analytics to {}", _file.string());
    }
}

bool Analytics::Append(std::string_view line) const {
    const int output = open(_file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (output < 0) return false;
    // A file from before events were kept private becomes so.
    bool isWritten = fchmod(output, 0600) == 0;
    while (isWritten && !line.empty()) {
        const ssize_t written = write(output, line.data(), line.size());
        isWritten = written >= 0 || errno == EINTR;
        if (written > 0) line.remove_prefix(static_cast<std::size_t>(written));
    }
    // Closing comes first in the condition so that the descriptor is released after a failed write
    // too.
    return close(output) == 0 && isWritten;
}

void Analytics::MakeRoom(std::size_t lineSize) const {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(_file, error);
    if (error) {
        try {
            Files::CreateFolders(_file.parent_path(), Files::Access::OwnerOnly);
        } catch (const Error&) {
            // Writing fails next and says so.
        }
    } else if (size + lineSize > _maxFileSize) {
        // With a limit of 1000, a file of 950 bytes is moved for a line of 60, while a line of 50
        // still fits.
        std::filesystem::rename(_file, _file.string() + ".old", error);
    }
}

} // namespace engine
