#pragma once

#include "engine/scene/Routine.h"
#include "engine/scene/SceneObject.h"

/// Operations on the active terrain. Without one they do nothing.
namespace Zelkova::TerrainUtils {

enum class TerrainFidelityLevel { Low, Medium, High };

/// Sets how much of the terrain is drawn. Without one, it waits for the next to appear.
void TuneTerrain(TerrainFidelityLevel level);
engine::Routine TuneTerrainWhenAvailable(TerrainFidelityLevel level);
/// Clears the layers of small plants from that one on.
void RemoveDetails(int startIndex);
void SetTreeParams(float treesVisibleMaxDistance, float billboardStart, int maxMeshTrees);
void SetPixelError(float pixelError);

engine::Vec3 GetTerrainNormal(float x, float z);
/// Stands the object on the ground, tilted with it. Its heading is lost.
void OrientOnTerrain(engine::SceneObject& object);
/// Adds a soft blob, `radius` wide in all, to one of the first four ground layers.
void Splat(engine::Vec3 pos, float radius, int layer, float amount);
/// Scorches the ground; its shape stays.
void DigCrater(engine::Vec3 pos, float radius);
/// Presses in a groove one sample wide, `depth` deep at `pos` and level at its ends.
void DigTrench(engine::Vec3 pos, engine::Vec3 direction, float depth, float length);

} // namespace Zelkova::TerrainUtils
