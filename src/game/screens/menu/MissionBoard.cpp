/*
 * Lists the solo scenarios and leads from a chosen one to its battle or its leaderboard. A row
 * sends its scenario upward by name, the board hands it to its single popup, and the popup opens.
 * The popup extends the row type, so both work out title, description and lock in the same way. A
 * lock changes the description, but neither opening nor playing a scenario checks it here.
 */
#include "game/screens/menu/MissionBoard.h"

#include "engine/core/Text.h"
#include "engine/scene/Services.h"
#include "engine/scene/reflection/TypeBuilder.h"
#include "engine/storage/Storage.h"
#include "game/scenario/ScenarioState.h"
#include "game/scenario/ScenariosRepository.h"
#include "game/screens/menu/Leaderboard.h"
#include "game/shell/SceneLoader.h"

namespace Zelkova {

using namespace engine;

void ScenarioChoiceViewModel::Describe(TypeBuilder<ScenarioChoiceViewModel>& type) {
    using Row = ScenarioChoiceViewModel;
    type.Extends<MenuScreen>()
        .Property("Scenario", &Row::GetScenario, &Row::SetScenario)
        .Property("Title", &Row::Title)
        .Property("Description", &Row::Description)
        .Property("UnlockLevel", &Row::UnlockLevel)
        .Property("IsLocked", &Row::IsLocked)
        .Method("Open", &Row::Open);
}

void ScenarioChoiceViewModel::SetData(const Value& data) {
    ViewModel::SetData(data);
    SetScenario(data.AsShared<Scenario>());
}

void ScenarioChoiceViewModel::SetScenario(const ScenarioPtr& scenario) {
    _scenario = scenario;
    // Drops the text built for the previous scenario. This comes before the announcement, which
    // invites bindings to read the description again.
    _description.reset();
    RaiseAllPropertiesChanged();
}

std::optional<std::string> ScenarioChoiceViewModel::Title() const {
    return _scenario ? std::optional(_scenario->title) : std::nullopt;
}

const std::optional<std::string>& ScenarioChoiceViewModel::Description() {
    // Built at the first read and kept until SetScenario is called again, so the lock is consulted
    // once per text.
    if (_scenario && !_description) {
        // Scenario texts mark a line break with a backslash followed by the letter n, and those
        // two characters become one real break.
        _description = IsLocked() ? "\n\nUnlocked at Level " + Text::Grouped(UnlockLevel())
                                  : Text::Replace(_scenario->description, "\\n", "\n");
    }
    return _description;
}

void ScenarioChoiceViewModel::Open() {
    // The receiver is found by name, so this must match the method name that
    // MissionBoardViewModel::Describe gives.
    SendByNameUpward(Object(), "OpenScenario", _scenario);
}

void ScenarioPopupViewModel::Describe(TypeBuilder<ScenarioPopupViewModel>& type) {
    type.Extends<ScenarioChoiceViewModel>()
        .Method("Play", &ScenarioPopupViewModel::Play)
        .Method("ShowLeaderboard", &ScenarioPopupViewModel::ShowLeaderboard);
}

void ScenarioPopupViewModel::Play() {
    auto* const loader = Services::Find<SceneLoader>();
    if (!loader || !GetScenario()) return;
    // Set before the transition starts, so that the mode is in place by the time the battle scene
    // loads.
    ScenarioState::SetGameMode(GameMode::Solo);
    loader->TransitionToScene(GetScenario()->sceneName, true);
}

void ScenarioPopupViewModel::ShowLeaderboard() {
    auto* const leaderboard = Services::Find<LeaderboardViewModel>();
    // The scenario goes in before the screen opens, because the board reads it when its load
    // starts.
    if (leaderboard) leaderboard->SetLeaderboardScenario(GetScenario());
    // Qualified because the row's own Open, which takes no argument, hides this one. A null
    // leaderboard is ignored there.
    MenuScreen::Open(leaderboard);
}

void MissionBoardViewModel::Describe(TypeBuilder<MissionBoardViewModel>& type) {
    using Board = MissionBoardViewModel;
    type.Extends<MenuScreen>()
        .Setting("_scenarioPopupViewModel", &Board::_scenarioPopupViewModel)
        .Setting("_profileViewModel", &Board::_profileViewModel)
        .Setting("_tutorialViewModel", &Board::_tutorialViewModel)
        .Setting("_feedbackViewModel", &Board::_feedbackViewModel)
        .Setting("_selectForceViewModel", &Board::_selectForceViewModel)
        .Setting("_customScenarioViewModel", &Board::_customScenarioViewModel)
        .Property("Scenarios", &Board::Scenarios)
        .Property("SavingNotice", &Board::SavingNotice)
        .Method("OpenScenario", &Board::OpenScenario)
        .Method("OpenProfile", &Board::OpenProfile)
        .Method("OpenTutorial", &Board::OpenTutorial)
        .Method("OpenFeedback", &Board::OpenFeedback)
        .Method("OpenMultiplayer", &Board::OpenMultiplayer)
        .Method("OpenCustomScenario", &Board::OpenCustomScenario);
}

std::vector<ScenarioPtr> MissionBoardViewModel::Scenarios() {
    const auto* const catalogue = Services::Find<ScenariosRepository>();
    // The list is kept once it has entries. While it is empty, each read asks the catalogue again.
    if (_sortedScenarios.empty() && catalogue) {
        _sortedScenarios = catalogue->GetScenariosForGameMode(GameMode::Solo);
        // Stable, so scenarios of equal level keep the catalogue's order: A at 3, B at 1 and C at
        // 1 become B, C, A.
        std::ranges::stable_sort(_sortedScenarios, {}, &Scenario::unlockLevel);
    }
    return _sortedScenarios;
}

std::optional<std::string> MissionBoardViewModel::SavingNotice() const {
    return Storage::WhyNotSaving();
}

void MissionBoardViewModel::OpenScenario(const ScenarioPtr& scenario) {
    // Filled before it opens, so the popup does not appear with the scenario chosen last time.
    if (_scenarioPopupViewModel) _scenarioPopupViewModel->SetScenario(scenario);
    Open(_scenarioPopupViewModel);
}

} // namespace Zelkova
