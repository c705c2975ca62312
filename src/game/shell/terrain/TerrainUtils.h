#pragma once

#include "engine/scene/SceneObject.h"

/// Operations on the active terrain. Without one they do nothing.
namespace Zelkova::TerrainUtils {

engine::Vec3 GetTerrainNormal(float x, float z);
/// Stands the object on the ground, tilted with it. Its heading is lost.
void OrientOnTerrain(engine::SceneObject& object);
/// Adds a soft blob, `radius` wide in all, to one of the first four ground layers.
void Splat(engine::Vec3 pos, float radius, int layer, float amount);
/// Scorches the ground; its shape stays.
void DigCrater(engine::Vec3 pos, float radius);

} // namespace Zelkova::TerrainUtils
