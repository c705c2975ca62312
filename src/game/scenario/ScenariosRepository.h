#pragma once

#include "engine/scene/Component.h"
#include "game/scenario/Scenario.h"

namespace Zelkova {

/// The built-in scenarios in the order of the menus; a service of the home scene.
class ScenariosRepository : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<ScenariosRepository>& type);

    const std::vector<ScenarioPtr>& Scenarios() const { return _scenarios; }
    std::vector<ScenarioPtr> GetScenariosForGameMode(GameMode mode) const;

    /// These give the first that matches, or none.
    ScenarioPtr GetByTitle(std::string_view title) const;
    ScenarioPtr GetBySceneName(std::string_view sceneName) const;
    ScenarioPtr GetByUniqueId(int id) const;

    /// None when the catalogue has no two-player scenario.
    ScenarioPtr GetRandomMultiplayer() const;

private:
    void OnSettingsRead(const engine::Json& settings) override;
    void OnCreated() override;

    std::vector<ScenarioPtr> _scenarios;
};

} // namespace Zelkova
