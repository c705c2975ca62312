#pragma once

#include "engine/scene/Component.h"

namespace Zelkova {

/// Makes every change of scene: covers the view, forgets all that belongs to the scene being left,
/// and loads the next. A battle is held back until the loading tip has been read.
class SceneLoader : public engine::Component {
public:
    static constexpr std::string_view HomeScene = "Base";

    /// Set by the loading-tip panel to let a held battle begin.
    static inline bool AllowSceneActivation = false;
    /// The held battle has loaded.
    static inline bool IsReadyToActivate = false;

    /// Returns at once. A second call during a transition is ignored.
    void TransitionToScene(const std::string& sceneName, bool isScenario);

private:
    void OnCreated() override;
    void OnDestroyed() override;
    engine::Routine Transition(std::string sceneName, bool isScenario);
    engine::Routine LoadScenario(std::string sceneName);

    bool _isTransitioning = false;
};

} // namespace Zelkova
