#pragma once

#include "engine/core/Json.h"
#include "engine/core/Math.h"

#include <glm/glm.hpp>

/// The engine's names that every baker speaks in.
namespace assets {

using engine::Int2;
using engine::Json;
using engine::Mat4;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

} // namespace assets
