/*
 * Plants models over areas, along lines and around fields, and marks the texels where planting is
 * barred. A planter scatters spots over an area or steps along a line, and both ways end in the
 * same routine, which picks a model and drops it if the place isn't free. The cleared marks only
 * affect what is planted afterwards, so roads and pads have to be cleared first. Random choices
 * come from the feature's seed, which makes them repeatable.
 */
#include "assets/terrain/Planting.h"

#include "assets/terrain/Patchwork.h"

namespace assets::terrain {

using namespace engine;

namespace {

/// Cleared beyond a road's or pad's edge, so that a vehicle fits between what grows beside it.
constexpr float ClearMargin = 3.0f;
/// Models stand a little in the ground, so that none shows a gap on a slope.
constexpr float Sink = 0.1f;
constexpr float MinSpacing = 1.0f;
constexpr float DefaultRowSpacing = 4.0f;
constexpr float DefaultGateWidth = 16.0f;

/// Plants the models of one feature.
class Planter {
public:
    Planter(Landscape& land, const Feature& feature)
        : _land(land), _feature(feature), _kinds(land.Kinds(feature.settings["models"])),
          _plantsAnywhere(feature.settings.Get("anywhere", false)),
          _gaps(InRange(feature.settings, "gaps", 0.0f, 0.0f, 1.0f)), _dice(feature.Dice()) {}

    float Spacing(float fallback) const {
        return InRange(_feature.settings, "spacing", fallback, MinSpacing, MaxLength);
    }

    void Fill(float spacing);
    /// Leaves out what lies within `gateWidth` around a random place on the line.
    void Row(const Polyline& line, float spacing, float offset, float gateWidth);

private:
    bool IsFree(Vec2 point) const;
    void Plant(Vec2 point, Vec2 forward);

    Landscape& _land;
    const Feature& _feature;
    std::vector<int> _kinds;
    bool _plantsAnywhere;
    float _gaps;
    RandomSource _dice;
};

void Planter::Fill(float spacing) {
    const Lattice spots = Lattice::OfCells(CeilToInt(_land.Size() / spacing), _land.Size());
    // The margin lets in spots just outside the area, as their random shift may carry them inside.
    // The shifted point is tested again below.
    _feature.area.ForEach(spots, spacing, [&](Int2, Vec2 spot, float) {
        // A shift below half the spacing keeps neighbours from landing on each other. At 9 m on
        // 1024 m of terrain, spots are 8.98 m apart and move by at most 4.05 m.
        const Vec2 point = spot + _dice.InsideUnitCircle() * (spacing * 0.45f);
        const Vec2 forward = Bearing(_dice.Range(0.0f, 360.0f));
        if (_feature.area.Depth(point) >= 0.0f) Plant(point, forward);
    });
}

void Planter::Row(const Polyline& line, float spacing, float offset, float gateWidth) {
    const Polyline joints = Resample(line, spacing);
    // The gate's centre is counted in segments and falls in the middle half of the line, away from
    // its corners.
    const float gateAt = _dice.Range(0.25f, 0.75f) * static_cast<float>(joints.size() - 1);
    for (std::size_t i = 0; i + 1 < joints.size(); ++i) {
        const float fromGate = std::abs(static_cast<float>(i) + 0.5f - gateAt) * spacing;
        // A gate of 16 m drops the segments whose middle is less than 8 m from its centre. A width
        // of zero drops none.
        if (fromGate < gateWidth * 0.5f) continue;
        const Vec2 forward = Normalized(joints[i + 1] - joints[i]);
        // A model stands at the middle of its segment and faces along it. A positive offset moves
        // it to the right of the line's direction.
        Plant((joints[i] + joints[i + 1]) * 0.5f + RightOf(forward) * offset, forward);
    }
}

bool Planter::IsFree(Vec2 point) const {
    // Applies even to models that may stand anywhere, which are only excused from the cleared and
    // water tests.
    if (!_land.data.heights.Contains(FromGround(point))) return false;
    const Int2 texel = CellAt(point, _land.cleared.Resolution(), _land.Size());
    return _plantsAnywhere ||
           !(_land.cleared.Clamped(texel.x, texel.y) || _land.IsUnderWater(point));
}

void Planter::Plant(Vec2 point, Vec2 forward) {
    const int index = _dice.Pick(_kinds);
    const TreeKind& kind = _land.data.treeKinds[index];
    const float scale = _dice.Range(_land.species[index].scale.x, _land.species[index].scale.y);
    // Half the model's length along its heading, so both ends are tested and not just the middle.
    // A box 4 m long at scale 1.5 reaches 3 m each way.
    const Vec2 toEnd = forward * (kind.solidSize.z * scale * 0.5f);
    // The gap is drawn first, so each call takes the same draws whether or not the ground is free.
    // Clearing a spot therefore leaves the choices for later ones unchanged.
    if (_dice.Value() < _gaps || !IsFree(point - toEnd) || !IsFree(point + toEnd)) return;

    if (_land.data.trees.size() == TerrainData::MaxTrees) {
        _feature.settings.Fail(fmt::format("plants more than {} models", TerrainData::MaxTrees));
    }
    // The lower end sets the height, so that neither end hangs in the air on a slope.
    const float height = std::min(_land.HeightAt(point - toEnd), _land.HeightAt(point + toEnd));
    _land.data.trees.push_back({.position = FromGround(point, height - Sink),
                                .yaw = Heading(FromGround(forward)),
                                .scale = scale,
                                .kind = index});
}

void PlantHedges(Landscape& land, const Feature& feature, const std::vector<Polyline>& borders) {
    // Hedges are optional, and the planter reads "models" as soon as it is constructed, so this
    // test has to come first.
    if (!feature.settings.Find("models")) return;
    Planter planter(land, feature);
    const float gateWidth = LengthOf(feature.settings, "gate", DefaultGateWidth);
    const float hedged = InRange(feature.settings, "hedged", 1.0f, 0.0f, 1.0f);
    // Separate from the planter's dice, so which borders get a hedge doesn't depend on how many
    // models were planted before. With "hedged" at 0.7, about three borders in ten stay bare.
    RandomSource dice = feature.Dice();
    for (const Polyline& border : borders) {
        if (dice.Value() >= hedged) continue;
        planter.Row(border, planter.Spacing(DefaultRowSpacing), 0.0f, gateWidth);
    }
}

} // namespace

void Clear(Landscape& land, const Feature& feature) {
    feature.area.ForEach(land.Texels(), ClearMargin,
                         [&](Int2 texel, Vec2, float) { land.cleared.At(texel.x, texel.y) = 1; });
}

void Scatter(Landscape& land, const Feature& feature) {
    Planter planter(land, feature);
    planter.Fill(planter.Spacing(40.0f));
}

void PlantWood(Landscape& land, const Feature& feature) {
    Planter planter(land, feature);
    planter.Fill(planter.Spacing(9.0f));
    feature.area.ForEach(land.Texels(), 0.0f, [&](Int2 texel, Vec2, float) {
        // Cleared texels are left out, so a road through a wood isn't marked as thicket, provided
        // it was cleared earlier.
        if (!land.cleared.At(texel.x, texel.y)) land.thickets.At(texel.x, texel.y) = 1;
    });
}

void PlantRows(Landscape& land, const Feature& feature) {
    if (!feature.settings.Find("models")) return;
    if (feature.area.Points().size() < 2) feature.settings.Fail("needs a path or an outline");
    Planter planter(land, feature);
    // Each offset plants one parallel row, so -5 and 5 line both sides of a path. The rows share
    // one planter and thus continue its random sequence instead of repeating it.
    for (const float offset : feature.settings.Get("offsets", std::vector{0.0f})) {
        planter.Row(feature.area.Points(), planter.Spacing(DefaultRowSpacing), offset, 0.0f);
    }
}

void PlantFieldHedges(Landscape& land, const Feature& feature) {
    const Polyline& outline = feature.area.Points();
    std::vector<Polyline> sides;
    // A polygon's outline is closed, so consecutive pairs include its last side. Fewer than two
    // points give no sides, and nothing is planted.
    for (std::size_t i = 1; i < outline.size(); ++i)
        sides.push_back({outline[i - 1], outline[i]});
    PlantHedges(land, feature, sides);
}

void PlantPlotHedges(Landscape& land, const Feature& feature) {
    // Rebuilds the patchwork from the same seed as the painted plots, so the hedges follow the
    // crops' borders as long as the heights haven't changed in between.
    PlantHedges(land, feature, Patchwork(land, feature).borders);
}

} // namespace assets::terrain
