#pragma once

#include "engine/scene/content/Content.h"

namespace pack {

/// Bakes an author's folder into the entries of a bundle, and checks them as the game will. It
/// needs a `World` that knows the game's classes. A fault throws an `Error` that names the place.
/// docs/scenarios.md describes the folder.
engine::Content::FileSet PackScenario(const std::filesystem::path& folder);

} // namespace pack
