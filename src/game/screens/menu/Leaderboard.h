#pragma once

#include "game/online/LeaderboardEntry.h"
#include "game/scenario/Scenario.h"
#include "game/screens/battle/BattlePanel.h"
#include "game/screens/menu/MenuScreen.h"

namespace engine {
class Texture;
}

namespace Zelkova {

/// The service that knows the badge of each level.
class LevelBadgeManager : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<LevelBadgeManager>& type);

    /// The last one for any higher level. None in a scene without the service.
    static std::shared_ptr<engine::Texture> GetBadgeForLevel(int level);

private:
    void OnCreated() override;

    /// By level, from 0.
    std::vector<std::shared_ptr<engine::Texture>> _badges;
};

/// A row. Without an entry it reads as a blank one.
class LeaderboardEntryViewModel : public ViewModel {
public:
    static void Describe(engine::TypeBuilder<LeaderboardEntryViewModel>& type);

    void SetData(const engine::Value& data) override;

    std::string PlayerName() const { return _entry.PlayerName; }
    int Score() const { return _entry.Score; }
    int Rank() const { return _entry.Rank; }
    bool IsFriend() const { return _entry.IsFriend; }
    std::shared_ptr<engine::Texture> Picture() const;
    engine::Color FrameColor() const { return _entry.IsMe ? _meFrameColor : _defaultFrameColor; }
    bool IsFirst() const { return Rank() == 1; }
    bool IsSecond() const { return Rank() == 2; }
    bool IsThird() const { return Rank() == 3; }
    /// By its number, so for the ranks that are worse.
    bool IsAboveThird() const { return Rank() > 3; }

private:
    engine::Color _defaultFrameColor;
    engine::Color _meFrameColor;
    LeaderboardEntry _entry;
};

/// A scenario's three best, and below them the player's neighbours or else the next three.
class LeaderboardViewModel : public MenuScreen {
public:
    static void Describe(engine::TypeBuilder<LeaderboardViewModel>& type);

    /// With none it shows the scenario being played.
    void SetLeaderboardScenario(const ScenarioPtr& scenario) { _leaderboardScenario = scenario; }
    /// Starts a load, which supersedes any before it.
    void OnWillTransitionIn() override;

private:
    using Reply = std::optional<LeaderboardEntries>;

    /// The replies of one load are tied to this.
    struct Load : engine::Tracked {
        ScenarioPtr scenario;
    };

    void OnFirstFrame() override;
    void OnDestroyed() override;
    void RequestTopThree();
    void HandleTopThree(const Reply& reply);
    void RequestAroundMe();
    void RequestRunnersUp();

    bool _startInactive = false;
    ScenarioPtr _leaderboardScenario;

    std::unique_ptr<Load> _load;
    std::string _title;
    bool _isLoading = false;
    /// What an empty board says of why it is empty.
    std::string _emptyReason;
    LeaderboardEntries _topThree;
    LeaderboardEntries _aroundMe;
};

/// Shows the leaderboard ahead of the player after a solo battle, and leads home.
class ScenarioLeaderboardViewModel : public ClosingPanel {
public:
    static void Describe(engine::TypeBuilder<ScenarioLeaderboardViewModel>& type);

    void Quit();

private:
    void OnFirstFrame() override;
    void OnFrame() override;
    void Show();

    engine::Ref<engine::SceneObject> _rig;
};

} // namespace Zelkova
