#pragma once

#include "engine/core/Json.h"
#include "engine/core/Math.h"
#include "engine/scene/Ref.h"
#include "playtest/Chronicle.h"

#include <optional>
#include <vector>

namespace Zelkova {
class Unit;
}

namespace playtest {

/// How a battle went, for whoever balances it: when it began, who won, and which units came to
/// grief by the map's fault and not the enemy's.
class BattleRecord {
public:
    /// To be called every so often.
    void Observe();
    /// To be called every frame.
    void Witness() { _chronicle.Witness(); }
    engine::Json Summarize() const;
    /// What the record takes up in memory.
    std::size_t CountBytes() const { return _units.capacity() * sizeof(Progress); }

private:
    struct Progress {
        engine::Ref<Zelkova::Unit> unit;
        /// Where and when it was last seen to get on, or to have nowhere to go.
        engine::Vec3 position{};
        float time = 0.0f;
        bool hasStuck = false;
        bool hasOverturned = false;
    };

    void Follow(Zelkova::Unit& unit);

    std::optional<float> _firstShotTime;
    std::optional<bool> _hasWon;
    bool _hasDied = false;
    Chronicle _chronicle;
    std::vector<Progress> _units;
};

} // namespace playtest
