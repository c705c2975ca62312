#pragma once

#include <string_view>

namespace support {

/// A terrain recipe: a kilometre of rolling farmland. A deep river runs from west to east, crossed
/// only by the road's causeway at x = 60, and a village green lies at (0, 200).
inline constexpr std::string_view SampleTerrainRecipe = R"({
  "size": 1024, "height": 20, "water": 14, "seed": 3,
  "layers": {"grass": {"texture": "grass.png"}, "dirt": {"texture": "dirt.png"},
             "scorched": {"texture": "scorched.png"}, "road": {"texture": "road.png"},
             "wheat": {"texture": "wheat.png"}},
  "details": [{"texture": "tuft.png", "on": "grass"}],
  "models": {"oak": {"model": "Oak.glb", "scale": [0.8, 1.2], "trunk": [0.8, 6], "layer": 10},
             "hedge": {"model": "Hedge.glb", "box": [1.5, 2.5, 4], "layer": 11}},
  "features": [
    {"type": "noise", "height": 6, "wavelength": 220},
    {"type": "hill", "rim": 90, "height": 25, "rough": 20},
    {"type": "hill", "at": [-250, 250], "radius": 130, "height": 16},
    {"type": "flatten", "at": [0, 200], "size": [140, 100]},
    {"type": "water", "path": [[-520, -40], [-200, 20], [60, 0], [300, -50], [520, 0]],
     "width": 24, "rough": 3, "layer": "dirt"},
    {"type": "fields", "at": [-170, -220], "size": [400, 260], "yaw": 12, "plot": [100, 80],
     "crops": [{"layer": "wheat", "furrows": 4}, {"layer": "dirt"}, {"tint": [1.1, 1, 0.8]}],
     "models": "hedge"},
    {"type": "wood", "at": [220, -220], "radius": 110, "rough": 25, "models": "oak"},
    {"type": "wood", "at": [230, 250], "radius": 90, "rough": 25, "models": "oak"},
    {"type": "wood", "rim": 60, "rough": 15, "models": "oak", "spacing": 11},
    {"type": "scatter", "models": "oak", "spacing": 60},
    {"type": "road", "path": [[150, -520], [180, -220], [60, -60], [60, 60], [0, 200], [-40, 520]],
     "layer": "road", "models": "oak", "offsets": [-9, 9], "spacing": 30}
  ]
})";

} // namespace support
