#pragma once

#include "assets/driver/BakeJob.h"
#include "engine/navigation/NavigationData.h"

namespace assets {

/// What a terrain recipe yields: the contents of a ".terrain" and of a ".navigation" file.
struct BakedTerrain {
    engine::TerrainData terrain;
    engine::NavigationData navigation;
};

/// The same recipe always gives the same result. A faulty one throws an `Error` that names the
/// place. docs/content.md describes the recipe.
BakedTerrain BakeTerrain(const engine::Json& recipe);

/// Bakes "terrain/NAME.terrain" and "terrain/NAME.navigation". The recipe may be laid over another
/// file, which its "extends" names.
void BakeTerrainFiles(BakeJob& job);

} // namespace assets
