/*
 * Paints features into the texel weights and tints of a landscape, then converts the result into
 * the final maps. A brush holds the settings of one feature or crop and blends its layer and tint
 * over what is already there, so later features cover earlier ones. Finishing copies the weights
 * and tints as they stand, so it has to follow all painting. Detail plants are derived from the
 * same weights, and so also depend on the painting being done.
 */
#include "assets/terrain/Painting.h"

#include "assets/terrain/Patchwork.h"

#include "engine/core/Noise.h"

namespace assets::terrain {

using namespace engine;

namespace {

constexpr float ShoreWidth = 3.0f;
/// The strip of untilled ground inside each plot's border.
constexpr float Headland = 2.0f;

float NoiseAt(Vec2 point, float wavelength, int seed) {
    return FractalNoise(point.x / wavelength, point.y / wavelength, 3, seed);
}

/// About `cover` of the plane, in soft patches; 0..1.
float Patches(Vec2 point, float wavelength, float cover, int seed) {
    // Without this, full cover would still leave holes, since its threshold of 0.3 hides noise
    // below 0.25.
    if (cover >= 1.0f) return 1.0f;
    // Nearly all of the noise lies in this range.
    const float threshold = Lerp(0.7f, 0.3f, cover);
    return SmoothStep(threshold - 0.05f, threshold + 0.05f, NoiseAt(point, wavelength, seed));
}

/// How a feature or a crop paints the ground.
class Brush {
public:
    Brush(const Landscape& land, const Json& settings, int seed);

    /// `growth` moves the edge of `area` outward. Furrows run along `forward`.
    void Apply(Landscape& land, const Area& area, float growth, Vec2 forward) const;

private:
    float Opacity(const Landscape& land, Vec2 point) const;
    Vec3 TintAt(Vec2 point, Vec2 forward) const;

    std::optional<int> _layer;
    std::optional<Vec3> _tint;
    float _strength;
    float _feather;
    float _cover;
    float _patchSize;
    float _steeperThan;
    float _below;
    float _above;
    float _furrowSpacing;
    int _seed;
};

Brush::Brush(const Landscape& land, const Json& settings, int seed)
    : _strength(InRange(settings, "strength", 1.0f, 0.0f, 1.0f)),
      _feather(InRange(settings, "feather", 3.0f, 0.1f, MaxLength)),
      _cover(InRange(settings, "cover", 1.0f, 0.0f, 1.0f)),
      _patchSize(InRange(settings, "patch", 40.0f, 1.0f, MaxLength)),
      _steeperThan(InRange(settings, "steeperThan", 0.0f, 0.0f, 90.0f)),
      _below(LengthOf(settings, "below", MaxLength)),
      _above(LengthOf(settings, "above", -MaxLength)),
      _furrowSpacing(InRange(settings, "furrows", 0.0f, 3.0f, MaxLength)), _seed(seed) {
    if (const Json* const layer = settings.Find("layer")) _layer = land.Layer(*layer);
    if (const Json* const tint = settings.Find("tint")) _tint = tint->As<Vec3>();
}

void Brush::Apply(Landscape& land, const Area& area, float growth, Vec2 forward) const {
    if (!_layer && !_tint) return;
    // The margin reaches past the outer end of the fade, which lies only half a feather beyond the
    // grown edge, so the blend isn't cut off.
    area.ForEach(land.Texels(), growth + _feather, [&](Int2 texel, Vec2 point, float depth) {
        // The fade is centred on the grown edge. With a feather of 3 and no growth, it runs from
        // 1.5 m outside to 1.5 m inside and is at half strength on the edge itself.
        const float edge = SmoothStep(-0.5f, 0.5f, (depth + growth) / _feather);
        const float opacity = edge * Opacity(land, point);
        Vec3& tint = land.tint.At(texel.x, texel.y);
        // A brush with a layer but no tint blends toward white here, which wipes out the tint of
        // earlier features beneath it.
        tint = Lerp(tint, TintAt(point, forward), opacity);
        if (!_layer) return;
        SplatMap::Weights& weights = land.weights.At(texel.x, texel.y);
        // Scaling the old weights before adding the new one keeps their sum at 1. Weights of 0.6
        // and 0.4 become 0.3 and 0.7 when the second layer is painted at opacity 0.5.
        for (float& weight : weights)
            weight *= 1.0f - opacity;
        weights[*_layer] += opacity;
    });
}

float Brush::Opacity(const Landscape& land, Vec2 point) const {
    const float height = land.HeightAt(point);
    // The factors multiply, so a point must pass every condition to be painted. The height limits
    // fade over one metre, half of it on either side of the limit.
    float opacity = _strength * Patches(point, _patchSize, _cover, _seed) *
                    SmoothStep(-0.5f, 0.5f, _below - height) *
                    SmoothStep(-0.5f, 0.5f, height - _above);
    // Zero turns the slope test off, so level ground is painted too. A limit of 30 degrees fades
    // in between 27 and 33.
    if (_steeperThan > 0.0f) {
        const float slope = Angle(land.data.heights.NormalAt(FromGround(point)), Axis::Up);
        opacity *= SmoothStep(-3.0f, 3.0f, slope - _steeperThan);
    }
    return opacity;
}

Vec3 Brush::TintAt(Vec2 point, Vec2 forward) const {
    constexpr float FurrowContrast = 0.07f;
    const Vec3 tint = _tint.value_or(Vec3(1.0f));
    // Zero, the default, means no furrows, and must not reach the division below.
    if (_furrowSpacing == 0.0f) return tint;
    // The phase grows across the furrows and stays constant along `forward`. One wave takes
    // `_furrowSpacing` metres, and brightness swings between 0.93 and 1.07 of the tint.
    const float phase = glm::dot(point, RightOf(forward)) / _furrowSpacing * 2.0f * Pi;
    return tint * (1.0f + FurrowContrast * std::sin(phase));
}

/// Broad, faint drifts toward dry and toward lush, which hide the repeats of the textures.
Vec3 Mottle(Vec2 point, int seed) {
    // Noise of 0.7 gives a dryness of 0.2, which raises red by 0.09, green by 0.04 and blue by
    // 0.01. The second field takes another seed so that light and dryness vary independently.
    const float dryness = NoiseAt(point, 110.0f, seed) - 0.5f;
    const float light = NoiseAt(point, 23.0f, seed + 1) - 0.5f;
    return 1.0f + Vec3(0.45f, 0.2f, 0.05f) * dryness + 0.25f * light;
}

std::uint8_t ToByte(float value) {
    return static_cast<std::uint8_t>(std::clamp(RoundToInt(value), 0, 255));
}

} // namespace

void Paint(Landscape& land, const Feature& feature) {
    Brush(land, feature.settings, feature.seed)
        .Apply(land, feature.area, 0.0f, Bearing(feature.settings.Get("yaw", 0.0f)));
}

// The growth moves the middle of the fade `ShoreWidth` metres beyond the area's edge.
void PaintShore(Landscape& land, const Feature& feature) {
    Brush(land, feature.settings, feature.seed)
        .Apply(land, feature.area, ShoreWidth, Bearing(0.0f));
}

void PaintPlots(Landscape& land, const Feature& feature) {
    std::vector<Brush> crops;
    for (const Json& crop : feature.settings["crops"].Items()) {
        AllowOnly(crop, {BrushKeys});
        // The crops share the feature's seed, so crops with equal patch sizes draw on the same
        // noise.
        crops.emplace_back(land, crop, feature.seed);
    }
    if (crops.empty()) feature.settings["crops"].Fail("names no crop");

    RandomSource dice = feature.Dice();
    // The loop binds to a member of the temporary patchwork, which keeps the whole object alive
    // until the loop ends.
    for (const Polyline& plot : Patchwork(land, feature).plots) {
        // Corners 1 and 3 are both neighbours of corner 0, so the furrows follow one of two
        // adjoining sides, chosen by chance.
        const Vec2 furrows = Normalized(plot[dice.Value() < 0.5f ? 1 : 3] - plot[0]);
        // Negative growth shrinks the painted part. With a feather of 3, the crop fades in from
        // 0.5 m to 3.5 m inside the border.
        dice.Pick(crops).Apply(land, Area::Polygon(plot), -Headland, furrows);
    }
}

void FinishGround(Landscape& land, int seed) {
    const Lattice texels = land.Texels();
    land.data.splat = SplatMap(texels.count);
    land.data.splat.SetPatch({.size = Int2(texels.count)}, land.weights.Cells());
    land.data.tint = Grid<Texel>(texels.count);
    Area().ForEach(texels, 0.0f, [&](Int2 texel, Vec2 point, float) {
        // An unchanged tint of 1 is stored as 128, which leaves room to brighten to nearly twofold
        // before the byte clamps at 255.
        const Vec3 tint = land.tint.At(texel.x, texel.y) * Mottle(point, seed) * 128.0f;
        land.data.tint.At(texel.x, texel.y) = {ToByte(tint.x), ToByte(tint.y), ToByte(tint.z), 255};
    });
}

void GrowDetail(Landscape& land, const Json& detail, int seed) {
    detail.AllowOnly({"texture", "size", "on", "density", "cover", "patch"});
    const int layer = land.Layer(detail["on"]);
    const float cover = InRange(detail, "cover", 1.0f, 0.0f, 1.0f);
    const float patchSize = InRange(detail, "patch", 15.0f, 1.0f, MaxLength);
    const Lattice cells = Lattice::OfCells(land.weights.Resolution() / 2, land.Size());
    // The density is per square metre. At 0.5 and cells of 2 m, a cell holds 2 plants before layer
    // and patches reduce them.
    const float plantsPerCell = InRange(detail, "density", 0.5f, 0.0f, 16.0f) * Square(cells.step);

    DetailLayer grown{.texture = detail["texture"].AsText(),
                      .density = Grid<std::uint8_t>(cells.count)};
    if (const Json* const size = detail.Find("size")) grown.size = PairInRange(*size, 0.05f, 10.0f);
    RandomSource dice(static_cast<unsigned>(seed));
    Area().ForEach(cells, 0.0f, [&](Int2 cell, Vec2 point, float) {
        if (land.IsUnderWater(point)) return;
        // Squared, so that plants keep off the blurred edges of roads.
        const float share = Square(land.weights.At(cell.x * 2, cell.y * 2)[layer]);
        const float plants = plantsPerCell * share * Patches(point, patchSize, cover, seed);
        // The random fraction rounds up or down in proportion, so 1.3 plants become 2 in about
        // three cells of ten and 1 in the others. Plain rounding would leave sparse growth empty
        // everywhere.
        grown.density.At(cell.x, cell.y) = ToByte(std::floor(plants + dice.Value()));
    });
    land.data.details.push_back(std::move(grown));
}

} // namespace assets::terrain
