#pragma once

#include "engine/core/Geometry.h"

namespace engine {
class BoxCollider;
class SceneObject;
class Terrain;
} // namespace engine

/// Keeps the placeholders of a user-made scenario on the ground and inside the playable area.
namespace Zelkova::ScenarioTerrainUtils {

void PositionOnTerrain(const engine::Terrain& terrain, engine::SceneObject& placed);
engine::Vec3 GetTerrainNormal(const engine::Terrain& terrain, float x, float z);
/// Also tilts it onto the slope, by the shortest turn.
void OrientOnTerrain(const engine::Terrain& terrain, engine::SceneObject& placed);

/// Of the active terrain; empty without one.
engine::Bounds GetTerrainBounds();
/// The trigger box on the object "Scenario Boundary", which is made if need be.
engine::BoxCollider& GetScenarioBoundary();
/// A position outside the middle 70 % of the active terrain comes back to 10 m inside it.
engine::Vec3 ClampPositionToBoundaries(engine::Vec3 position);

} // namespace Zelkova::ScenarioTerrainUtils
