/*
 * Turns a terrain recipe into terrain and navigation data. A table maps each type of feature to
 * its steps, and all features are read and checked against it before the first step runs. The
 * steps then change one shared `Landscape`, pass by pass. Ground finishing and details follow, and
 * navigation is surveyed last, because it needs the finished result.
 */
#include "assets/terrain/TerrainBaker.h"

#include "assets/terrain/Painting.h"
#include "assets/terrain/Planting.h"
#include "assets/terrain/Shaping.h"

namespace assets {

using namespace terrain;

namespace {

using Step = void (*)(Landscape&, const Feature&);

/// What a type of feature does in each pass. A pass takes all features in the recipe's order, so
/// paint and plants always meet the ground in its final shape.
struct FeatureType {
    std::string_view name;
    /// Its settings, beyond those of every feature.
    std::string_view keys;
    // A null step is skipped in its pass. Whether `paint` and `plant` are set also decides which
    // settings `TypeOf` accepts.
    Step shape = nullptr;
    Step clear = nullptr;
    Step paint = nullptr;
    Step plant = nullptr;
};

constexpr std::string_view PlantingKeys = "models spacing gaps anywhere";

constexpr FeatureType FeatureTypes[] = {
    {"noise", "height wavelength octaves blend", AddNoise},
    {"hill", "height blend", RaiseHill, nullptr, Paint},
    {"flatten", "height blend", Flatten, Clear, Paint},
    {"water", "depth shelf blend", DigWater, nullptr, PaintShore},
    {"road", "ford blend offsets", GradeRoad, Clear, Paint, PlantRows},
    {"clearing", "", nullptr, Clear, Paint},
    {"paint", "", nullptr, nullptr, Paint},
    {"field", "gate hedged", nullptr, nullptr, Paint, PlantFieldHedges},
    {"fields", "plot crops gate hedged", nullptr, nullptr, PaintPlots, PlantPlotHedges},
    {"wood", "", nullptr, nullptr, Paint, PlantWood},
    {"scatter", "", nullptr, nullptr, Paint, Scatter},
    {"row", "offsets", nullptr, nullptr, Paint, PlantRows},
};

constexpr int NoiseFields = 255;

// `names` is filled in the order of the table, so the position of the chosen name is also the
// index of its type. The settings allowed follow from the steps: a "hill" paints and so takes the
// brush keys, but "models" fails there because it plants nothing.
const FeatureType& TypeOf(const Json& settings) {
    std::vector<std::string_view> names;
    for (const FeatureType& type : FeatureTypes)
        names.push_back(type.name);
    const FeatureType& type = FeatureTypes[settings["type"].AsChoice(names)];
    AllowOnly(settings, {"type seed", Area::Keys, type.keys, type.paint ? BrushKeys : "",
                         type.plant ? PlantingKeys : ""});
    return type;
}

} // namespace

BakedTerrain BakeTerrain(const Json& recipe) {
    recipe.AllowOnly(
        {"size", "height", "water", "seed", "layers", "details", "models", "features"});
    Landscape land(recipe);
    // All default seeds come from this one sequence: first the ground, then the features, then the
    // details. Changing the order or number of draws changes every terrain that relies on them.
    engine::RandomSource seeds(recipe.Get("seed", 0u));
    const int groundSeed = seeds.Range(0, NoiseFields);

    std::vector<std::pair<const FeatureType&, Feature>> features;
    for (const Json& settings : recipe.Items("features")) {
        // A number is drawn even if the feature has its own "seed", so setting one leaves the
        // seeds of the other features alone.
        const int seed = InRange(settings, "seed", seeds.Range(0, NoiseFields), 0, NoiseFields);
        features.emplace_back(TypeOf(settings),
                              Feature{settings, Area::Read(settings, land.Size(), seed), seed});
    }
    // The pass is the outer loop, so every `clear` is done before the first `plant`, and a road
    // also keeps out a wood that stands earlier in the recipe.
    for (const auto pass :
         {&FeatureType::shape, &FeatureType::clear, &FeatureType::paint, &FeatureType::plant}) {
        for (const auto& [type, feature] : features) {
            if (type.*pass) (type.*pass)(land, feature);
        }
    }

    FinishGround(land, groundSeed);
    if (recipe.Items("details").size() > engine::TerrainData::MaxDetailLayers) {
        recipe["details"].Fail(
            fmt::format("has more than {} layers", engine::TerrainData::MaxDetailLayers));
    }
    for (const Json& detail : recipe.Items("details")) {
        GrowDetail(land, detail, seeds.Range(0, NoiseFields));
    }

    // The survey reads `land.data` and has to come before the move in the next statement.
    auto navigation = engine::NavigationData::Survey(land.data, land.waterLevel, land.thickets);
    return {std::move(land.data), std::move(navigation)};
}

void BakeTerrainFiles(BakeJob& job) {
    Json recipe = job.ReadRecipe();
    if (const Json* const base = recipe.Find("extends")) {
        // `base` points into `recipe`, so it must not be used after this assignment. "extends" is
        // erased because `BakeTerrain` rejects it; an "extends" in the other file is not followed.
        recipe = job.Read(base->AsText()).Merged(recipe);
        recipe.Erase("extends");
    }
    const BakedTerrain baked = BakeTerrain(recipe);
    job.Write(fmt::format("terrain/{}.terrain", job.Name()), baked.terrain.Serialize());
    job.Write(fmt::format("terrain/{}.navigation", job.Name()), baked.navigation.Serialize());
}

} // namespace assets
