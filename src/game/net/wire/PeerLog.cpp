/*
 * Counts log lines by their format text and lets only the first few of each kind through. `Write`
 * keeps the counts in one map shared by the whole process, and `Summarize` reports the surplus and
 * empties the map.
 */
#include "game/net/wire/PeerLog.h"

#include "engine/core/Text.h"

#include <map>

namespace Zelkova::PeerLog {
namespace {

struct Tally {
    // Taken from the first line of the kind and used again for its summary.
    engine::Log::Level level;
    int count = 0;
};

/// By format. Like the peer's messages, they are read on the main thread alone.
std::map<std::string, Tally, std::less<>>& Tallies() {
    static std::map<std::string, Tally, std::less<>> tallies;
    return tallies;
}

} // namespace

void Write(engine::Log::Level level, fmt::string_view format, fmt::format_args arguments) {
    const std::string_view kind(format.data(), format.size());
    // `std::less<>` allows a lookup by view, so a string is built only for the first line of a
    // kind.
    auto found = Tallies().find(kind);
    if (found == Tallies().end()) found = Tallies().emplace(kind, Tally{level}).first;
    if (++found->second.count <= LoggedRepeats) engine::Log::Write(level, format, arguments);
}

void Summarize() {
    for (const auto& [format, tally] : Tallies()) {
        // Ten lines of one kind give three in the log and a summary of 10 - 3 = 7; three or fewer
        // give no summary.
        if (tally.count <= LoggedRepeats) continue;
        engine::Log::Write(tally.level,
                           fmt::format("{} more like this came from the other client: {}",
                                       tally.count - LoggedRepeats,
                                       engine::Text::Replace(format, "{}", "…")));
    }
    Tallies().clear();
}

} // namespace Zelkova::PeerLog
