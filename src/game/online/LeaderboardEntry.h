#pragma once

#include "engine/scene/reflection/Reflected.h"

#include <memory>
#include <vector>

namespace Zelkova {

/// One row of a scenario's leaderboard.
struct LeaderboardEntry : engine::Reflected {
    std::string PlayerName;
    /// The XP earned in the player's best match.
    int Score = 0;
    /// 1 for the best.
    int Rank = 0;
    bool IsFriend = false;
    bool IsMe = false;
    /// The player's XP when the score was posted.
    int TotalXp = 0;
};

using LeaderboardEntries = std::vector<std::shared_ptr<LeaderboardEntry>>;

} // namespace Zelkova
