#pragma once

#include "engine/scene/Scenes.h"
#include "engine/scene/System.h"

namespace engine {

/// The state behind `Scenes`.
class SceneManager : public System {
public:
    SceneManager();

    std::shared_ptr<SceneLoad> Queue(std::string name, LoadMode mode);
    Scene& LoadNow(const std::string& name, LoadMode mode);
    /// Builds the scenes that were asked for and starts those that are not held.
    void AdvanceLoads();
    void UnloadEverything();

    const std::vector<std::unique_ptr<Scene>>& Loaded() const { return _loaded; }
    Scene& Kept() { return _kept; }
    Scene& Active() const { return *_active; }
    void SetActive(Scene& scene) { _active = &scene; }

    /// Whether a scene is being built, which none of the loaded scenes can see.
    bool IsBuilding() const { return _isBuilding; }
    /// Whether a scene is being built or started, or the old ones are going; only between these are
    /// all loaded scenes whole.
    bool IsChanging() const { return _isBuilding || _isStarting; }
    /// How many scenes have started in place of all that were loaded.
    int ReplacementCount() const { return _replacementCount; }

    /// The wall-clock time spent building and starting scenes so far, for statistics.
    double LoadingSeconds() const { return _loadingSeconds; }

private:
    void Run(Phase phase) override;
    void Advance(SceneLoad& load);
    std::unique_ptr<Scene> Build(const std::string& name, LoadMode mode);
    Scene& Start(std::unique_ptr<Scene> scene, LoadMode mode);

    std::vector<std::unique_ptr<Scene>> _loaded;
    Scene _kept{"Kept", -1};
    Scene* _active = nullptr;
    std::vector<std::shared_ptr<SceneLoad>> _loads;
    double _loadingSeconds = 0.0;
    bool _isBuilding = false;
    bool _isStarting = false;
    int _replacementCount = 0;
    /// Whether scenes have gone in this frame, whose memory is free at its end.
    bool _haveScenesGone = false;
};

} // namespace engine
