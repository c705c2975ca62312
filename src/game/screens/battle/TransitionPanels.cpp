/*
 * Covers a change of scene with two panels that both wait for SceneChangingMessage. The tip panel
 * outlives the old scene and holds the loader back through the static AllowSceneActivation, which
 * it sets to false on its first frame and to true after a tip has been shown. The index of the
 * next tip is kept in plain storage, under one key for solo and another for multiplayer. The
 * loading panel only takes its place and comes in.
 */
#include "game/screens/battle/TransitionPanels.h"

#include "engine/scene/Scenes.h"
#include "engine/scene/reflection/TypeBuilder.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Canvas.h"
#include "game/input/Easing.h"
#include "game/scenario/ScenarioState.h"
#include "game/shell/Messages.h"
#include "game/shell/SceneLoader.h"

namespace Zelkova {

using namespace engine;

namespace {

constexpr float FadeSeconds = 0.5f;
constexpr float ReadingSeconds = 3.0f;
constexpr float LoadingPanelDistance = 8.0f;

constexpr std::string_view SoloKey = "CurrentTipIndex";
constexpr std::string_view MultiplayerKey = "CurrentTipIndexMultiplayer";

int LastIndex(const std::vector<std::string>& tips) {
    // The size is cast before the subtraction, because an unsigned 0 minus 1 would wrap round. An
    // empty list gives 0, which keeps the range for the clamp valid.
    return std::max(static_cast<int>(tips.size()) - 1, 0);
}

int ReadIndex(std::string_view key, const std::vector<std::string>& tips) {
    // The stored number may not fit the present list. With three tips, a stored 7 is read as 2.
    return std::clamp(Storage::Plain().GetInt(key), 0, LastIndex(tips));
}

void StoreIndex(std::string_view key, const std::vector<std::string>& tips, int index) {
    // Anything past the end starts over at 0, however far past it is. With three tips, 3 and 7 are
    // both stored as 0, and -1 as 2.
    if (index > LastIndex(tips)) index = 0;
    Storage::Plain().SetInt(key, index < 0 ? LastIndex(tips) : index);
}

} // namespace

void SceneTransitionTipViewModel::Describe(TypeBuilder<SceneTransitionTipViewModel>& type) {
    using Self = SceneTransitionTipViewModel;
    type.Extends<ViewModel>()
        .Setting("tips", &Self::_tips)
        .Setting("multiplayerTips", &Self::_multiplayerTips)
        .Property("TipText", &Self::TipText)
        .Property("CurrentTipIndex", &Self::CurrentTipIndex, &Self::SetCurrentTipIndex)
        .Property("CurrentTipIndexMultiplayer", &Self::CurrentTipIndexMultiplayer,
                  &Self::SetCurrentTipIndexMultiplayer);
}

int SceneTransitionTipViewModel::CurrentTipIndex() const {
    return ReadIndex(SoloKey, _tips);
}

void SceneTransitionTipViewModel::SetCurrentTipIndex(int index) {
    StoreIndex(SoloKey, _tips, index);
}

int SceneTransitionTipViewModel::CurrentTipIndexMultiplayer() const {
    return ReadIndex(MultiplayerKey, _multiplayerTips);
}

void SceneTransitionTipViewModel::SetCurrentTipIndexMultiplayer(int index) {
    StoreIndex(MultiplayerKey, _multiplayerTips, index);
}

void SceneTransitionTipViewModel::OnFirstFrame() {
    BattlePanel::OnFirstFrame();
    // The routine that lets the new scene in runs on this object, so it has to survive the load.
    Scenes::KeepAcrossLoads(Object());
    SceneLoader::AllowSceneActivation = false;
    Messages::Subscribe<SceneChangingMessage>(this,
                                              &SceneTransitionTipViewModel::HandleSceneChanging);
    Hide();
}

void SceneTransitionTipViewModel::HandleSceneChanging(const SceneChangingMessage& message) {
    // Only a battle is ever held back, so on any other way there is nothing to wait for.
    if (!message.IsScenario) {
        engine::Destroy(Object());
        return;
    }
    Object().SetActive(true);
    StartRoutine(ShowWhileLoading(ScenarioState::IsMultiplayer()));
}

Routine SceneTransitionTipViewModel::ShowWhileLoading(bool isMultiplayer) {
    const std::vector<std::string>& tips = isMultiplayer ? _multiplayerTips : _tips;
    const std::string_view key = isMultiplayer ? MultiplayerKey : SoloKey;
    const int index = ReadIndex(key, tips);
    // With no tips the index is still 0 but there is no element to read, so the text is its
    // heading alone.
    if (!tips.empty()) _currentTip = tips[static_cast<std::size_t>(index)];
    RaisePropertyChanged("TipText");

    const auto show = [this](float alpha) { Object().FindOrAdd<CanvasGroup>().SetAlpha(alpha); };
    co_await Easing::Linear(0.0f, 1.0f, FadeSeconds, show);
    co_await Seconds(ReadingSeconds);
    // The loader is asked only after the reading time. If it is ready after 1 second the tip still
    // starts to fade at 3.5, and if it takes 10 the tip stays until then.
    co_await Until([] { return SceneLoader::IsReadyToActivate; });
    co_await Easing::Linear(1.0f, 0.0f, FadeSeconds, show);

    // After the last tip this is one past the end, which StoreIndex turns into 0.
    StoreIndex(key, tips, index + 1);
    // Set after the fade, so that the battle is held back for as long as the tip can be seen.
    SceneLoader::AllowSceneActivation = true;
    engine::Destroy(Object());
}

void LoadingSceneViewModel::Describe(TypeBuilder<LoadingSceneViewModel>& type) {
    type.Extends<ViewModel>()
        .Setting("vrHead", &LoadingSceneViewModel::_vrHead)
        .Property("LoadProgress", &LoadingSceneViewModel::LoadProgress,
                  &LoadingSceneViewModel::SetLoadProgress);
}

void LoadingSceneViewModel::OnFirstFrame() {
    BattlePanel::OnFirstFrame();
    Messages::Subscribe<SceneChangingMessage>(this, &LoadingSceneViewModel::HandleSceneChanging);
    Hide();
}

void LoadingSceneViewModel::HandleSceneChanging() {
    if (_vrHead) {
        PlacePanel(Object(), *_vrHead,
                   OffsetOfOpeningPanel(*_vrHead, _vrHead->Forward(), LoadingPanelDistance));
    }
    // If the panel is up already, a further message may move it but does not bring it in again.
    if (!Object().IsActiveSelf()) Transition();
}

} // namespace Zelkova
