#pragma once

#include "engine/scene/content/Asset.h"
#include "game/scenario/GameMode.h"

#include <memory>

namespace Zelkova {

/// The catalogue entry of a built-in scenario. Its file's name keys the credit for the first win.
struct Scenario : engine::Asset {
    static void Describe(engine::TypeBuilder<Scenario>& type);

    /// The player's level is below `unlockLevel`.
    bool IsLocked() const;
    std::string ToString() const;

    /// The leaderboard is named after it.
    std::string title;
    /// A backslash followed by "n" stands for a line break.
    std::string description;
    std::string sceneName;
    int unlockLevel = 1;
    GameMode gameMode = GameMode::Solo;
    /// A two-player scenario's travels in one byte.
    int uniqueId = 0;

private:
    void OnSettingsRead(const engine::Json& settings) override;
};

using ScenarioPtr = std::shared_ptr<Scenario>;

} // namespace Zelkova
