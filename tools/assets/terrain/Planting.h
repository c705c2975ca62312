#pragma once

#include "assets/terrain/Landscape.h"

/// The steps of features that place models. Nothing is planted in water or on cleared ground,
/// unless the feature says "anywhere".
namespace assets::terrain {

/// Keeps all features, earlier and later, from planting in the area.
void Clear(Landscape& land, const Feature& feature);

/// Strews "models" over the area, about "spacing" apart.
void Scatter(Landscape& land, const Feature& feature);
/// As `Scatter`, but dense, and closed to vehicles.
void PlantWood(Landscape& land, const Feature& feature);
/// Lines the path or outline with "models", their +z along it, in one row for each of "offsets".
/// Does nothing when the feature has no "models".
void PlantRows(Landscape& land, const Feature& feature);
/// Lines the borders of a field or a patchwork with "models", leaving a "gate" in each.
void PlantFieldHedges(Landscape& land, const Feature& feature);
void PlantPlotHedges(Landscape& land, const Feature& feature);

} // namespace assets::terrain
