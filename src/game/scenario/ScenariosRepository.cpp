/*
 * Keeps the list of scenarios read from its settings and answers lookups on it. Null entries are
 * dropped once the settings are read, and the queries rely on that, since they reach through each
 * pointer unchecked. The single lookups share `FirstWith`, while the random pick draws on the
 * filter by game mode.
 */
#include "game/scenario/ScenariosRepository.h"

#include "engine/core/Random.h"
#include "engine/scene/Services.h"
#include "engine/scene/reflection/TypeBuilder.h"

namespace Zelkova {

using namespace engine;

namespace {

template <class Field, class Wanted>
ScenarioPtr FirstWith(const std::vector<ScenarioPtr>& scenarios, Field field, const Wanted& value) {
    // `field` is a member pointer used as a projection, which `std::ranges::find` applies through
    // the shared pointer. If two scenarios have the same id, the earlier one wins.
    const auto found = std::ranges::find(scenarios, value, field);
    return found == scenarios.end() ? nullptr : *found;
}

} // namespace

void ScenariosRepository::Describe(TypeBuilder<ScenariosRepository>& type) {
    type.Setting("_scenarios", &ScenariosRepository::_scenarios);
}

void ScenariosRepository::OnSettingsRead(const Json&) {
    std::erase(_scenarios, nullptr);
}

void ScenariosRepository::OnCreated() {
    Services::Register(this);
}

std::vector<ScenarioPtr> ScenariosRepository::GetScenariosForGameMode(GameMode mode) const {
    // Filters a copy, so the catalogue stays whole and its order is kept.
    std::vector<ScenarioPtr> scenarios = _scenarios;
    std::erase_if(scenarios, [mode](const ScenarioPtr& each) { return each->gameMode != mode; });
    return scenarios;
}

ScenarioPtr ScenariosRepository::GetByTitle(std::string_view title) const {
    return FirstWith(_scenarios, &Scenario::title, title);
}

ScenarioPtr ScenariosRepository::GetBySceneName(std::string_view sceneName) const {
    return FirstWith(_scenarios, &Scenario::sceneName, sceneName);
}

ScenarioPtr ScenariosRepository::GetByUniqueId(int id) const {
    return FirstWith(_scenarios, &Scenario::uniqueId, id);
}

ScenarioPtr ScenariosRepository::GetRandomMultiplayer() const {
    const std::vector<ScenarioPtr> candidates = GetScenariosForGameMode(GameMode::Multiplayer);
    return candidates.empty() ? nullptr : Random().Pick(candidates);
}

} // namespace Zelkova
