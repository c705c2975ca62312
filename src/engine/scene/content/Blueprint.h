#pragma once

#include "engine/core/Json.h"

namespace engine {

/// Works out every "extends", parameter, override and removal in the description of an object or a
/// scene. What is left names only the objects, their own values and their components' settings.
/// docs/content.md describes the format.
Json ExpandBlueprint(const Json& description);

/// Whether a key of an object's description names a component, such as "Light" or "AudioSource#2".
bool IsComponentKey(std::string_view key);

} // namespace engine
