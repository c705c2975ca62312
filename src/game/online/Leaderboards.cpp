/*
 * Turns a service reply into leaderboard entries and cuts a list down to the rows around the
 * player. The reading helpers throw on a bad field and `ReadEntries` catches, so one malformed row
 * discards the whole list. `TrimAroundMe` relies on the `IsMe` flags set during reading.
 */
#include "game/online/Leaderboards.h"

#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/services/BackendClient.h"

#include <algorithm>
#include <utility>

namespace Zelkova::Leaderboards {

using namespace engine;

namespace {

constexpr std::ptrdiff_t RowsWithoutMe = 3;

/// The service may send a number as a text.
int ReadField(const LeaderboardRow& row, std::string_view name) {
    // A number is dumped to its text first, so 120 and "120" take the same path.
    const Json* const field = row.data.IsObject() ? row.data.Find(name) : nullptr;
    const std::optional<long long> value =
        field ? Text::ParseInteger(field->IsText() ? field->AsText() : field->Dump())
              : std::nullopt;
    // The range is tested before the cast, which would otherwise silently change a value too large
    // for an int.
    if (!value || !std::in_range<int>(*value)) throw Error("a row has no integer {}", name);
    return static_cast<int>(*value);
}

std::shared_ptr<LeaderboardEntry> ReadEntry(const LeaderboardRow& row, std::string_view ownUserId) {
    if (!row.rank) throw Error("a row has no rank");
    const auto entry = std::make_shared<LeaderboardEntry>();
    entry->Rank = static_cast<int>(*row.rank);
    entry->PlayerName = row.userName;
    entry->Score = ReadField(row, "XpEarned");
    entry->TotalXp = ReadField(row, "XpTotal");
    // Without the first test, an empty own ID would match a row whose user ID is empty too.
    entry->IsMe = !ownUserId.empty() && row.userId == ownUserId;
    return entry;
}

} // namespace

std::optional<LeaderboardEntries> ReadEntries(const LeaderboardReply& reply,
                                              std::string_view ownUserId) {
    try {
        if (reply.HasErrors()) throw Error("{}", reply.errors);
        LeaderboardEntries entries;
        for (const LeaderboardRow& row : reply.rows) {
            entries.push_back(ReadEntry(row, ownUserId));
        }
        return entries;
    } catch (const Error& error) {
        Log::Error("Error Retrieving Leaderboard Data: {}", error.what());
        return std::nullopt;
    }
}

LeaderboardEntries TrimAroundMe(const LeaderboardEntries& entries) {
    const auto first = entries.begin();
    const auto last = entries.end();
    const auto me = std::ranges::find_if(entries, &LeaderboardEntry::IsMe);
    if (me == last) return {first, std::ranges::next(first, RowsWithoutMe, last)};
    // Both ends are clamped to the list. With the player third of five, rows 2 to 4 remain; with
    // the player first, only rows 1 and 2.
    return {std::ranges::prev(me, 1, first), std::ranges::next(me, 2, last)};
}

} // namespace Zelkova::Leaderboards
