#pragma once

// The hub of the home scene, and the way from it into a built-in scenario.

#include "game/scenario/Scenario.h"
#include "game/screens/menu/MenuScreen.h"

namespace Zelkova {

/// A row of the board.
class ScenarioChoiceViewModel : public MenuScreen {
public:
    static void Describe(engine::TypeBuilder<ScenarioChoiceViewModel>& type);

    void SetData(const engine::Value& data) override;
    const ScenarioPtr& GetScenario() const { return _scenario; }
    void SetScenario(const ScenarioPtr& scenario);

    std::optional<std::string> Title() const;
    /// For a locked scenario, what unlocks it. Worked out once for each scenario given.
    const std::optional<std::string>& Description();
    int UnlockLevel() const { return _scenario ? _scenario->unlockLevel : 0; }
    bool IsLocked() const { return _scenario && _scenario->IsLocked(); }
    void Open();

private:
    ScenarioPtr _scenario;
    std::optional<std::string> _description;
};

/// One popup serves every scenario. It leaves it to its buttons to respect a lock.
class ScenarioPopupViewModel : public ScenarioChoiceViewModel {
public:
    static void Describe(engine::TypeBuilder<ScenarioPopupViewModel>& type);

    void Play();
    void ShowLeaderboard();
};

class MissionBoardViewModel : public MenuScreen {
public:
    static void Describe(engine::TypeBuilder<MissionBoardViewModel>& type);

    /// The solo scenarios, by the level that unlocks them.
    std::vector<ScenarioPtr> Scenarios();
    /// Why progress is not being saved, when it is not: the player must not play on unaware.
    std::optional<std::string> SavingNotice() const;

    void OpenScenario(const ScenarioPtr& scenario);
    void OpenProfile() { Open(_profileViewModel); }
    void OpenTutorial() { Open(_tutorialViewModel); }
    void OpenFeedback() { Open(_feedbackViewModel); }
    void OpenMultiplayer() { Open(_selectForceViewModel); }
    void OpenCustomScenario() { Open(_customScenarioViewModel); }

private:
    engine::Ref<ScenarioPopupViewModel> _scenarioPopupViewModel;
    engine::Ref<MenuScreen> _profileViewModel;
    engine::Ref<MenuScreen> _tutorialViewModel;
    engine::Ref<MenuScreen> _feedbackViewModel;
    engine::Ref<MenuScreen> _selectForceViewModel;
    engine::Ref<MenuScreen> _customScenarioViewModel;
    std::vector<ScenarioPtr> _sortedScenarios;
};

} // namespace Zelkova
