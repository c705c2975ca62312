#pragma once

#include "engine/scene/Component.h"
#include "game/scenario/spawning/Spawner.h"

#include <filesystem>

namespace engine {
class Camera;
}

namespace Zelkova {

class ScenarioVictoryLocation;
class VictoryLocationOwnedEndCriterion;

/// Starts a user-made scenario: adds the bundle's scene and "ScenarioBase" to its own, puts the
/// game's objects in place of the placeholders and removes itself. Any failure leads home.
class ScenarioLoader : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<ScenarioLoader>& type);

    /// The scene that carries the loader.
    static constexpr const char* SceneName = "ScenarioLoader";

    /// The bundle to play. Set it before the scene change; it stays, for a restart.
    static const std::filesystem::path& ScenarioFilename() { return _scenarioFilename; }
    static void SetScenarioFilename(std::filesystem::path file) {
        _scenarioFilename = std::move(file);
    }

    /// In all loaded scenes.
    void ReplaceStubs();

private:
    void OnFirstFrame() override;

    engine::Routine Load();
    void ReplaceVictoryLocation();
    void Fail(std::string_view message);

    static inline std::filesystem::path _scenarioFilename;

    /// Of two of one type, the later counts.
    PlatoonUnits _definedPlatoonUnits;
    engine::TemplatePtr _victoryLocationTemplate;
    std::shared_ptr<VictoryLocationOwnedEndCriterion> _victoryLocationOwnedEndCriterion;
    /// The view until the player's own is there.
    engine::Ref<engine::Camera> _loaderCamera;
    /// The placeholder that became the victory location, until the end of that frame.
    engine::Ref<ScenarioVictoryLocation> _scenarioVictoryLocation;
};

} // namespace Zelkova
