/*
 * Builds the starting state of a terrain from a JSON recipe: a flat height field, the ground
 * layers, the tree kinds, and the texel grids that features later mark. The height field comes
 * first, because the resolution of the other grids follows from it. The constructor also fills
 * name lists in step with the data, and the name lookups turn a feature's words into indices by
 * position in those lists.
 */
#include "assets/terrain/Landscape.h"

#include <bit>

namespace assets::terrain {

using namespace engine;

namespace {

constexpr float DefaultSize = 1024.0f;
constexpr float DefaultHeight = 20.0f;
/// Metres from one height sample to the next, as long as the size allows it.
constexpr float SampleSpacing = 2.0f;
constexpr int MaxCells = 1024;
constexpr float MinModelLength = 0.05f;
constexpr float MaxModelLength = 50.0f;
constexpr int LastPhysicsLayer = 31;

HeightField LevelGround(const Json& recipe) {
    // A size of 1000 needs 500 cells of 2 m, which rounds up to 512, so the field gets 513 samples
    // about 1.95 m apart. Above 2048 m the cap on cells holds and the spacing grows past 2 m
    // instead.
    const float size = InRange(recipe, "size", DefaultSize, 64.0f, HeightField::MaxSize);
    // A power of two, so that the ground can be drawn at halved resolutions.
    const auto cells = std::bit_ceil(static_cast<unsigned>(CeilToInt(size / SampleSpacing)));
    return {size, std::min(static_cast<int>(cells), MaxCells) + 1,
            InRange(recipe, "height", DefaultHeight, 0.0f, HeightField::MaxHeight)};
}

TreeKind ReadTreeKind(const Json& model) {
    model.AllowOnly({"model", "scale", "trunk", "box", "layer"});
    TreeKind kind{.model = model["model"].AsText()};
    // A trunk takes precedence when a model gives both shapes. Its pair is thickness and height,
    // so the first number serves for both horizontal sides.
    if (const Json* const trunk = model.Find("trunk")) {
        const Vec2 size = PairInRange(*trunk, MinModelLength, MaxModelLength);
        kind.solid = TreeKind::Solid::Trunk;
        kind.solidSize = {size.x, size.y, size.x};
    } else if (const Json* const box = model.Find("box")) {
        for (const Json& side : box->Items())
            InRange(side, MinModelLength, MaxModelLength);
        kind.solid = TreeKind::Solid::Box;
        kind.solidSize = box->As<Vec3>();
    }
    if (kind.solid != TreeKind::Solid::None)
        kind.layer = InRange(model["layer"], 0, LastPhysicsLayer);
    return kind;
}

} // namespace

// A grid has two texels to each height cell along a side, so 513 samples give 1024 texels. The
// first layer starts with full weight and the tint with white. The grids after `weights` take
// their resolution from it, so it must stay declared before them.
Landscape::Landscape(const Json& recipe)
    : data{.heights = LevelGround(recipe), .layers = {}},
      weights((data.heights.Resolution() - 1) * 2, {1.0f}), tint(weights.Resolution(), Vec3(1.0f)),
      cleared(weights.Resolution()), thickets(weights.Resolution()) {
    if (const Json* const water = recipe.Find("water")) {
        waterLevel = InRange(*water, 0.0f, HeightField::MaxHeight);
    }

    for (const auto& [name, layer] : recipe["layers"].Members()) {
        // Skipped before either list grows, so a null layer takes no index and names and layers
        // stay in step.
        if (layer.IsNull()) continue;
        layer.AllowOnly({"texture", "tile"});
        layerNames.push_back(name);
        data.layers.push_back({layer["texture"].AsText(),
                               InRange(layer, "tile", GroundLayer{}.tileSize, 0.1f, 1000.0f)});
    }
    if (data.layers.empty() || data.layers.size() > SplatMap::MaxLayers) {
        recipe["layers"].Fail(fmt::format("needs 1 to {} layers", SplatMap::MaxLayers));
    }

    const Json models = recipe.Get("models", Json::Object());
    for (const auto& [name, model] : models.Members()) {
        data.treeKinds.push_back(ReadTreeKind(model));
        // One entry for each tree kind, in the same order, as planting uses one index for both
        // lists.
        species.push_back(
            {name, PairInRange(model.Get("scale", Json(1)), MinModelLength, MaxModelLength)});
    }
    if (species.size() > TerrainData::MaxTreeKinds) {
        models.Fail(fmt::format("has more than {} models", TerrainData::MaxTreeKinds));
    }
}

Lattice Landscape::Samples() const {
    return {data.heights.Corner().x, data.heights.Spacing(), data.heights.Resolution()};
}

int Landscape::Layer(const Json& name) const {
    return static_cast<int>(name.AsChoice({layerNames.begin(), layerNames.end()}));
}

std::vector<int> Landscape::Kinds(const Json& names) const {
    std::vector<std::string_view> known;
    for (const Species& entry : species)
        known.push_back(entry.name);
    std::vector<int> kinds;
    // A lone name is treated as a list of one. A repeated name stays in the result as often as it
    // is listed.
    for (const Json& name : names.IsArray() ? names.Items() : std::vector{names}) {
        kinds.push_back(static_cast<int>(name.AsChoice(known)));
    }
    if (kinds.empty()) names.Fail("names no model");
    return kinds;
}

} // namespace assets::terrain
