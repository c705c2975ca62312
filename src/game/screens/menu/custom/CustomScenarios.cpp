/*
 * Lists user-made scenarios and lets the player download, delete or play one in a popup. A row
 * sends its scenario up the object tree to the list, which hands it to the popup and then moves
 * there. The view models keep no copy of the download state: each property asks the scenario when
 * it is read, so the screen is only right if a change is announced. While a download runs,
 * `WatchDownload` does that by polling.
 */
#include "game/screens/menu/custom/CustomScenarios.h"

#include "engine/scene/MessageRouter.h"
#include "engine/scene/reflection/TypeBuilder.h"
#include "game/scenario/ScenarioState.h"
#include "game/scenario/bundle/ScenarioLoader.h"
#include "game/scenario/remote/RemoteScenarioManager.h"
#include "game/shell/SceneLoader.h"
#include "game/shell/utilities/Yielders.h"

namespace Zelkova {

using namespace engine;

namespace {

// The gauge is refreshed four times a second, so the end of a download may show up to a quarter of
// a second late.
constexpr float ProgressSeconds = 0.25f;

} // namespace

void RemoteScenarioChoiceViewModel::Describe(TypeBuilder<RemoteScenarioChoiceViewModel>& type) {
    using Row = RemoteScenarioChoiceViewModel;
    type.Extends<ViewModel>()
        .Property("Scenario", &Row::GetScenario, &Row::SetScenario)
        .Property("Title", &Row::Title)
        .Property("Description", &Row::Description)
        .Property("IsDownloaded", &Row::IsDownloaded)
        .Method("Open", &Row::Open);
}

void RemoteScenarioChoiceViewModel::SetData(const Value& data) {
    ViewModel::SetData(data);
    SetScenario(data.AsShared<RemoteScenario>());
}

// The title, description and download state all come from the scenario, so a new one makes every
// property stale. A null scenario is allowed: the texts are then empty optionals and
// `IsDownloaded` is false.
void RemoteScenarioChoiceViewModel::SetScenario(const RemoteScenarioPtr& scenario) {
    _scenario = scenario;
    RaiseAllPropertiesChanged();
}

std::optional<std::string> RemoteScenarioChoiceViewModel::Title() const {
    return _scenario ? std::optional(_scenario->Title()) : std::nullopt;
}

std::optional<std::string> RemoteScenarioChoiceViewModel::Description() const {
    if (!_scenario) return std::nullopt;
    return _scenario->Description() + "\n\n<size=75%>Created By: " + _scenario->Author() +
           "</size>";
}

void RemoteScenarioChoiceViewModel::Open() {
    // The receiver is found by name, so this string must match the method that
    // `CustomScenarioViewModel` describes.
    SendByNameUpward(Object(), "OpenRemoteScenario", _scenario);
}

void RemoteScenarioPopupViewModel::Describe(TypeBuilder<RemoteScenarioPopupViewModel>& type) {
    using Popup = RemoteScenarioPopupViewModel;
    type.Extends<RemoteScenarioChoiceViewModel>()
        .Property("ShownFrom", &Popup::_shownFrom, &Popup::SetShownFrom)
        .Property("CanDownload", &Popup::CanDownload)
        .Property("IsDownloading", &Popup::IsDownloading)
        .Property("DownloadProgress", &Popup::DownloadProgress, &Popup::IgnoreProgress)
        .Property("DownloadFailure", &Popup::DownloadFailure)
        .Property("WasDownloadDamaged", &Popup::WasDownloadDamaged)
        .Method("Download", &Popup::Download)
        .Method("Delete", &Popup::Delete)
        .Method("Play", &Popup::Play)
        .Method("Dismiss", &Popup::Dismiss);
}

void RemoteScenarioPopupViewModel::Download() {
    // Nothing is left to fetch, so only the two properties that choose between the offers are
    // announced again, in case the screen shows an older state.
    if (!GetScenario() || IsDownloaded()) {
        RaisePropertyChanged("IsDownloaded");
        return RaisePropertyChanged("CanDownload");
    }
    GetScenario()->DownloadBundle();
    RaiseAllPropertiesChanged();
    // If the download has already ended by now, the routine skips its loop and announces the
    // result at once.
    StartRoutine(WatchDownload());
}

void RemoteScenarioPopupViewModel::Delete() {
    if (GetScenario()) GetScenario()->DeleteBundle();
    RaisePropertyChanged("CanDownload");
    RaisePropertyChanged("IsDownloaded");
}

void RemoteScenarioPopupViewModel::Play() {
    auto* const loader = Services::Find<SceneLoader>();
    // `IsDownloaded` is false without a scenario, so this check also covers the use of
    // `GetScenario()` below.
    if (!IsDownloaded() || !loader) return;
    ScenarioState::SetGameMode(GameMode::Solo);
    // Set before the scene change, since the scene is the same for every scenario and the filename
    // tells them apart.
    ScenarioLoader::SetScenarioFilename(GetScenario()->BundleFilename());
    loader->TransitionToScene(ScenarioLoader::SceneName, true);
}

void RemoteScenarioPopupViewModel::OnActivated() {
    RemoteScenarioChoiceViewModel::OnActivated();
    // Picks up the gauge of a download begun on an earlier visit. With none running, this amounts
    // to one refresh of all properties.
    if (GetScenario()) StartRoutine(WatchDownload());
}

// Follows whichever scenario the popup holds at each turn, not the one it held at the start. The
// refresh after the loop brings in the outcome, be it a finished bundle, a failure or a damaged
// download.
Routine RemoteScenarioPopupViewModel::WatchDownload() {
    while (IsDownloading()) {
        RaisePropertyChanged("DownloadProgress");
        co_await Yielders::WaitSeconds(ProgressSeconds);
    }
    RaiseAllPropertiesChanged();
}

void CustomScenarioViewModel::Describe(TypeBuilder<CustomScenarioViewModel>& type) {
    type.Extends<MenuScreen>()
        .Setting("_remoteScenarioPopupViewModel",
                 &CustomScenarioViewModel::_remoteScenarioPopupViewModel)
        .Property("Scenarios", &CustomScenarioViewModel::Scenarios)
        .Property("Count", &CustomScenarioViewModel::Count)
        .Method("OpenRemoteScenario", &CustomScenarioViewModel::OpenRemoteScenario);
}

std::vector<RemoteScenarioPtr> CustomScenarioViewModel::Scenarios() const {
    return RemoteScenarioManager::Instance().RemoteScenarios();
}

void CustomScenarioViewModel::OpenRemoteScenario(const RemoteScenarioPtr& scenario) {
    if (!_remoteScenarioPopupViewModel) return;
    _remoteScenarioPopupViewModel->SetShownFrom(this);
    // The popup must have its scenario before it is entered, because its `OnActivated` decides
    // from it whether to watch a download.
    _remoteScenarioPopupViewModel->SetScenario(scenario);
    TransitionTo(_remoteScenarioPopupViewModel);
}

int CustomScenarioViewModel::Count() const {
    return static_cast<int>(RemoteScenarioManager::Instance().RemoteScenarios().size());
}

void CustomScenarioViewModel::LoadItem(int index,
                                       std::function<void(const engine::Value&)> handler) {
    const auto& scenarios = RemoteScenarioManager::Instance().RemoteScenarios();
    // An index outside the list is dropped without calling the handler. With three scenarios, 0 to
    // 2 are answered and 3 is not, which matters when the list has shrunk since the row was asked
    // for.
    if (index >= 0 && index < std::ssize(scenarios)) handler(scenarios[index]);
}

void CustomScenarioViewModel::OnFirstFrame() {
    MenuScreen::OnFirstFrame();
    Object().SetActive(false);
    // Both are announced because a view may bind the whole list or ask for the count and load rows
    // singly.
    Messages::Subscribe<RemoteScenariosUpdatedMessage>(this, [this] {
        RaisePropertyChanged("Scenarios");
        RaisePropertyChanged("Count");
    });
}

} // namespace Zelkova
