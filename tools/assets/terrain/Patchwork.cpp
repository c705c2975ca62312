/*
 * Lays a turned, slightly irregular grid of corners around the centre of an area and keeps the
 * quads whose middle lies in the area, on the terrain and above water. Corners are computed before
 * any quad, so neighbouring plots share them exactly and leave no gaps. The dice restart from the
 * feature's seed, so the same feature on unchanged ground yields the same plots each time.
 */
#include "assets/terrain/Patchwork.h"

namespace assets::terrain {

using namespace engine;

namespace {
constexpr float DefaultPlotSize = 90.0f;
constexpr float MinPlotSize = 20.0f;
/// How far a corner strays from the regular grid, as a share of a plot's size.
constexpr float Irregularity = 0.2f;
} // namespace

Patchwork::Patchwork(const Landscape& land, const Feature& feature) {
    const Vec2 plot =
        PairInRange(feature.settings.Get("plot", Json(DefaultPlotSize)), MinPlotSize, MaxLength);
    const Vec2 forward = Bearing(feature.settings.Get("yaw", 0.0f));
    // Plots of 90 m on 1024 m of terrain give a reach of 12, hence 25 corners and 24 quads a side.
    const int reach = CeilToInt(land.Size() / std::min(plot.x, plot.y));

    RandomSource dice = feature.Dice();
    Grid<Vec2> corners(2 * reach + 1);
    for (int z = 0; z < corners.Resolution(); ++z) {
        for (int x = 0; x < corners.Resolution(); ++x) {
            const Vec2 local =
                (Vec2(x - reach, z - reach) + dice.InsideUnitCircle() * Irregularity) * plot;
            corners.At(x, z) =
                feature.area.Center() + RightOf(forward) * local.x + forward * local.y;
        }
    }

    Grid<std::uint8_t> isPlot(corners.Resolution());
    for (int z = 0; z < 2 * reach; ++z) {
        for (int x = 0; x < 2 * reach; ++x) {
            const Polyline quad{corners.At(x, z), corners.At(x + 1, z), corners.At(x + 1, z + 1),
                                corners.At(x, z + 1)};
            const Vec2 middle = (quad[0] + quad[2]) * 0.5f;
            if (feature.area.Depth(middle) < 0.0f || land.IsUnderWater(middle) ||
                !land.data.heights.Contains(FromGround(middle))) {
                continue;
            }
            isPlot.At(x, z) = 1;
            plots.push_back(quad);
            borders.push_back({quad[1], quad[2]});
            borders.push_back({quad[2], quad[3]});
            // The neighbours at `x - 1` and `z - 1` were visited earlier and have already added
            // the shared side if they are plots. This relies on the loop order.
            if (x == 0 || !isPlot.At(x - 1, z)) borders.push_back({quad[3], quad[0]});
            if (z == 0 || !isPlot.At(x, z - 1)) borders.push_back({quad[0], quad[1]});
        }
    }
}

} // namespace assets::terrain
