#pragma once

#include "engine/bundle/Bundle.h"

#include <memory>

namespace engine {
class Scene;
}

/// What a user-made scenario must be like. The game and the packer hold it to the same rules.
namespace Zelkova::ScenarioBundle {

/// Throws an `Error` when the scene holds more than placeholders and plain scenery.
std::unique_ptr<engine::Bundle> Open(engine::Content::FileSet entries);

/// Builds the scene of an open bundle without bringing it to life, and loads every file that it
/// needs. Throws an `Error` when that fails or the scene could not be played.
std::unique_ptr<engine::Scene> Rehearse(const std::string& sceneName);

} // namespace Zelkova::ScenarioBundle
