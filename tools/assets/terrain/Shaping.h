#pragma once

#include "assets/terrain/Landscape.h"

/// The steps of features that change the height of the ground.
namespace assets::terrain {

/// Rolling ground: "height" up and down, with crests about "wavelength" apart.
void AddNoise(Landscape& land, const Feature& feature);
/// Raises the area by "height", which it reaches "blend" metres inside its edge.
void RaiseHill(Landscape& land, const Feature& feature);
/// Levels the area at "height", or at that of its middle.
void Flatten(Landscape& land, const Feature& feature);
/// Evens out the ground along a path. Through water it makes a causeway, or a "ford".
void GradeRoad(Landscape& land, const Feature& feature);
/// Sinks the area "depth" below the water level, with its edge for the shore.
void DigWater(Landscape& land, const Feature& feature);

} // namespace assets::terrain
