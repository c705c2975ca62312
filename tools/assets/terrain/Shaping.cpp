/*
 * Each step reads its settings, checks them and hands `ReshapeArea` a function that turns a
 * sample's old height into its new one. The function also gets the sample's depth in the area,
 * which is positive inside the edge and negative outside. All steps write to the one height field
 * of the `Landscape`, so a later feature starts from the ground that earlier ones left. Roads and
 * water also depend on the landscape's water level, which may be absent.
 */
#include "assets/terrain/Shaping.h"

#include "engine/core/Noise.h"

namespace assets::terrain {

using namespace engine;

namespace {

constexpr float MaxRise = HeightField::MaxHeight;
constexpr float RoadStep = 4.0f;
/// Level ground on each side of a road, which keeps a vehicle's clearance off its banks.
constexpr float RoadShoulder = 2.5f;
constexpr int RoadSmoothingPasses = 40;
constexpr float CausewayHeight = 0.7f;
constexpr float FordDepth = 0.35f;

/// Gives each sample of the area, and of `margin` around it, the height that `reshape` returns.
template <class Reshape>
void ReshapeArea(Landscape& land, const Area& area, float margin, Reshape reshape) {
    HeightField& heights = land.data.heights;
    area.ForEach(land.Samples(), margin, [&](Int2 index, Vec2 point, float depth) {
        heights.SetSample(index.x, index.y,
                          reshape(heights.Sample(index.x, index.y), point, depth));
    });
}

/// Rises from 0 at once and levels off at 1. A shore needs the slope, or water and ground would
/// flicker through each other.
float EaseOut(float distance, float length) {
    // A quarter of a sine wave: half of `length` already gives about 0.71, where `SmoothStep`
    // would give 0.5.
    return std::sin(InverseLerp(0.0f, length, distance) * Pi * 0.5f);
}

// A "blend" of 0 is allowed, so the floor of 0.01 keeps the fades from having a range of no width.
float Blend(const Feature& feature, float fallback) {
    return std::max(LengthOf(feature.settings, "blend", fallback), 0.01f);
}

std::vector<float> RoadProfile(const Landscape& land, const Polyline& line, bool isFord) {
    const float aboveWater = isFord ? -FordDepth : CausewayHeight;
    const float lowest = land.waterLevel ? *land.waterLevel + aboveWater : 0.0f;
    std::vector<float> profile;
    for (const Vec2& point : line)
        profile.push_back(std::max(land.HeightAt(point), lowest));
    for (int pass = 0; pass < RoadSmoothingPasses; ++pass) {
        // Each pass reads only the heights of the pass before. Smoothing in place would mix new
        // heights with old ones and drag the profile towards one end.
        const std::vector<float> last = profile;
        for (std::size_t i = 1; i + 1 < last.size(); ++i) {
            // Keeps the bed of a ford at its depth while the ramps beside it are smoothed. The
            // exact comparison works because `std::max` stored `lowest` itself.
            if (isFord && last[i] == lowest) continue;
            profile[i] = (last[i - 1] + last[i] + last[i + 1]) / 3.0f;
        }
    }
    return profile;
}

} // namespace

void AddNoise(Landscape& land, const Feature& feature) {
    const float rise = InRange(feature.settings["height"], 0.0f, MaxRise);
    const float wavelength = InRange(feature.settings, "wavelength", 200.0f, 4.0f, MaxLength);
    const int octaves = InRange(feature.settings, "octaves", 3, 1, 8);
    const float blend = Blend(feature, 30.0f);
    // Noise of 0.75 gives a `wave` of 1, so the ground rises by the full "height" there. The fade
    // is 0 at the edge, which is why no margin is needed.
    ReshapeArea(land, feature.area, 0.0f, [&](float height, Vec2 point, float depth) {
        const Vec2 at = point / wavelength;
        // The noise seldom strays more than a quarter from its middle.
        const float wave = (FractalNoise(at.x, at.y, octaves, feature.seed) - 0.5f) * 4.0f;
        return height + wave * rise * SmoothStep(0.0f, blend, depth);
    });
}

// A negative "height" makes a hollow. By default the slope runs all the way to the deepest point
// of the area; a shorter "blend" leaves a level top.
void RaiseHill(Landscape& land, const Feature& feature) {
    const float rise = InRange(feature.settings["height"], -MaxRise, MaxRise);
    const float blend = Blend(feature, feature.area.MaxDepth());
    ReshapeArea(land, feature.area, 0.0f, [&](float height, Vec2, float depth) {
        return height + rise * SmoothStep(0.0f, blend, depth);
    });
}

void Flatten(Landscape& land, const Feature& feature) {
    const float level =
        InRange(feature.settings, "height", land.HeightAt(feature.area.Center()), 0.0f, MaxRise);
    const float blend = Blend(feature, 25.0f);
    // Inside the area the fade is 0 and the ground lies exactly at `level`. Outside it returns to
    // the old height: with a blend of 25, a sample 12.5 out gets the mean of both.
    ReshapeArea(land, feature.area, blend, [&](float height, Vec2, float depth) {
        return Lerp(level, height, SmoothStep(0.0f, blend, -depth));
    });
}

void GradeRoad(Landscape& land, const Feature& feature) {
    const Polyline line = Resample(ReadPath(feature.settings), RoadStep);
    // The whole profile is taken before any sample changes, so the road does not measure its own
    // banks.
    const std::vector<float> profile = RoadProfile(land, line, feature.settings.Get("ford", false));
    const float blend = Blend(feature, 10.0f);
    ReshapeArea(
        land, feature.area, RoadShoulder + blend, [&](float height, Vec2 point, float depth) {
            const float along = NearestOn(line, point).along;
            // `along` counts in points of the line, so its whole part picks a segment and the rest
            // is the way through it. At the end of a line of 10 points, 9.0 would read past the
            // profile; the limit makes it segment 8 with a fraction of 1.
            const auto index = std::min(static_cast<std::size_t>(along), profile.size() - 2);
            const float level = Lerp(profile[index], profile[index + 1], along - index);
            return Lerp(level, height, SmoothStep(0.0f, blend, -depth - RoadShoulder));
        });
}

void DigWater(Landscape& land, const Feature& feature) {
    if (!land.waterLevel) feature.settings.Fail("needs the recipe's \"water\" level");
    const float level = *land.waterLevel;
    const float bed = level - InRange(feature.settings, "depth", 2.5f, 0.0f, MaxRise);
    const float shelf = InRange(feature.settings, "shelf", 6.0f, 0.1f, MaxLength);
    const float bank = Blend(feature, 40.0f);
    // `std::min` means that water only lowers ground, so a deeper bed dug earlier survives. Both
    // branches give `level` at the edge, and so the shore has no step. With water at 10, a depth
    // of 2.5 and a shelf of 6, the ground 3 inside the edge lies at about 8.23.
    ReshapeArea(land, feature.area, bank, [&](float height, Vec2, float depth) {
        return std::min(height, depth > 0.0f ? Lerp(level, bed, EaseOut(depth, shelf))
                                             : Lerp(level, height, EaseOut(-depth, bank)));
    });
}

} // namespace assets::terrain
