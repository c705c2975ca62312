#pragma once

#include "engine/core/Json.h"
#include "engine/scene/SceneObject.h"

namespace engine {

// These make objects from an expanded blueprint. The objects are not live yet, so no hook runs.

std::unique_ptr<SceneObject> BuildObject(const Json& blueprint, std::string name);
void BuildScene(const Json& blueprint, SceneObject& stage);

} // namespace engine
