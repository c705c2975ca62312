#pragma once

#include "game/online/LeaderboardEntry.h"

#include <optional>

namespace engine {
struct LeaderboardReply;
}

/// Turns the service's rows into the game's.
namespace Zelkova::Leaderboards {

/// None, with an error logged, for a failed request or a malformed row.
std::optional<LeaderboardEntries> ReadEntries(const engine::LeaderboardReply& reply,
                                              std::string_view ownUserId);

/// The player's row and its neighbours, or the first three when the player has none.
LeaderboardEntries TrimAroundMe(const LeaderboardEntries& entries);

} // namespace Zelkova::Leaderboards
