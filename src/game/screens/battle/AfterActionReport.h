#pragma once

#include "game/battle/units/ITarget.h"
#include "game/screens/battle/BattlePanel.h"

#include <array>

namespace Zelkova {

struct Medal;
class ScenarioState;
class XpManager;

/// The panel that closes a battle: the outcome, the losses, the XP counting up and the medals, one
/// after another. It is also what grants the medals.
class AfterActionReportViewModel : public ClosingPanel {
public:
    static void Describe(engine::TypeBuilder<AfterActionReportViewModel>& type);

    /// None before the end, unless the player has died.
    std::optional<std::string> Title() const;
    std::optional<std::string> Outcome() const;
    bool IsVictory() const;
    float TimeBonus() const;
    /// The bounds of the level that the player had when the battle began.
    int XpLevelMin() const;
    int XpLevelMax() const;

    void ExitScenario();

private:
    enum class Side { Friendly, Enemy };
    using Medals = std::vector<std::shared_ptr<Medal>>;
    /// Of one side, by classification.
    using Losses = std::array<int, 3>;

    void OnFirstFrame() override;
    void OnActivated() override;
    void OnFrame() override;

    int Casualties(Side side, TargetClassification classification) const;
    /// The infantry, and a crew of two for each light vehicle.
    int MenLost(Side side) const;
    void SetTimeBonus(float /*bonus*/) {}

    void HandleScenarioEnded();
    void TakeLosses();
    void GrantMedals();
    engine::Routine CountXpUp();
    engine::Routine ShowMedals();

    engine::Ref<ScenarioState> _scenarioState;
    /// As they stood when the match ended: the wrecks that burn out and the men who fall after it
    /// are no part of the result that the XP and the medals were judged on.
    std::array<Losses, 2> _losses{};
    engine::Ref<XpManager> _xpManager;
    int _origDevicePlayerLevel = 0;
    int _origDevicePlayerXp = 0;
    int _xpEarnedThisBattle = 0;
    int _xp = 0;
    bool _leveledUp = false;
    bool _isXpProgressing = false;
    Medals _awardsGranted;
    /// Those of them that have been shown so far.
    Medals _awardsEarned;
    bool _isDevicePlayerKilled = false;
    bool _isOpponentConnected = true;
};

/// One medal in the report's list.
class AwardViewModel : public ViewModel {
public:
    static void Describe(engine::TypeBuilder<AwardViewModel>& type);

    void SetData(const engine::Value& data) override;

private:
    std::shared_ptr<Medal> _medal;
};

/// Announces the player's new level for a few seconds.
class LevelUpPopupViewModel : public BattlePanel {
public:
    static void Describe(engine::TypeBuilder<LevelUpPopupViewModel>& type);

    void OnWillTransitionIn() override;

private:
    void OnActivated() override;
    engine::Routine LeaveLater();

    std::string _title;
};

} // namespace Zelkova
