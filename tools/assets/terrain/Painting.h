#pragma once

#include "assets/terrain/Landscape.h"

/// The steps of features that change the look of the ground.
namespace assets::terrain {

/// The members of a feature or crop that say how to paint.
inline constexpr std::string_view BrushKeys =
    "layer tint strength feather cover patch steeperThan below above furrows";

/// Covers the area with the feature's "layer" and "tint"; does nothing when it has neither.
void Paint(Landscape& land, const Feature& feature);
/// As `Paint`, and a little way up the bank.
void PaintShore(Landscape& land, const Feature& feature);
/// Gives each plot of a patchwork one of the "crops".
void PaintPlots(Landscape& land, const Feature& feature);

/// Turns the painted weights and tints into the terrain's maps.
void FinishGround(Landscape& land, int seed);
/// Adds one of the recipe's "details", growing wherever its layer shows.
void GrowDetail(Landscape& land, const Json& detail, int seed);

} // namespace assets::terrain
