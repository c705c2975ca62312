#pragma once

#include "game/screens/battle/BattlePanel.h"

namespace Zelkova {

struct SceneChangingMessage;

/// Shows the next of its tips while a battle loads, and holds the battle back until there has been
/// time to read it. It serves one change of scene, and then removes itself.
class SceneTransitionTipViewModel : public BattlePanel {
public:
    static void Describe(engine::TypeBuilder<SceneTransitionTipViewModel>& type);

    /// Rich text.
    std::string TipText() const { return "<size=75%>Tip...</size>\n\n" + _currentTip; }

    /// Which tip comes next. Both are stored, and wrap around when set.
    int CurrentTipIndex() const;
    void SetCurrentTipIndex(int index);
    int CurrentTipIndexMultiplayer() const;
    void SetCurrentTipIndexMultiplayer(int index);

private:
    void OnFirstFrame() override;

    void HandleSceneChanging(const SceneChangingMessage& message);
    engine::Routine ShowWhileLoading(bool isMultiplayer);

    std::vector<std::string> _tips;
    std::vector<std::string> _multiplayerTips;

    std::string _currentTip;
};

/// Comes in ahead of the player as soon as a change of scene begins.
class LoadingSceneViewModel : public BattlePanel {
public:
    static void Describe(engine::TypeBuilder<LoadingSceneViewModel>& type);

    float LoadProgress() const { return _loadProgress; }
    void SetLoadProgress(float progress) { _loadProgress = progress; }

private:
    void OnFirstFrame() override;
    void HandleSceneChanging();

    /// What it stands in front of; without one it stays where the scene put it.
    engine::Ref<engine::SceneObject> _vrHead;

    float _loadProgress = 0.0f;
};

} // namespace Zelkova
