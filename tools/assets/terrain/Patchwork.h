#pragma once

#include "assets/terrain/Landscape.h"

namespace assets::terrain {

/// An area divided into four-sided plots of about "plot" metres, turned by "yaw".
struct Patchwork {
    explicit Patchwork(const Landscape& land, const Feature& feature);

    /// The corners of each plot.
    std::vector<Polyline> plots;
    /// Every side of a plot, once.
    std::vector<Polyline> borders;
};

} // namespace assets::terrain
