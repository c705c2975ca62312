/*
 * Bakes small terrain recipes from JSON text and checks the result in memory, without going
 * through recipe files. Most inputs are a list of features laid on the same level ground, so a
 * test sees just what those features change. Height is read from the baked terrain and passability
 * from the navigation masks, one for vehicles and one for walkers. Faulty recipes are judged by
 * the place that their error message names.
 */
#include "assets/terrain/TerrainBaker.h"

#include "engine/core/Error.h"
#include "support/SampleTerrain.h"

#include <gmock/gmock.h>

using namespace engine;

namespace {

assets::BakedTerrain Bake(std::string_view recipe) {
    return assets::BakeTerrain(Json::Parse(recipe, "Sample.json"));
}

/// 128 m of level ground at height 20, two metres above the water.
assets::BakedTerrain BakeSmall(std::string_view features) {
    // Doubled braces are literal ones to fmt; the lone pair inside the square brackets takes the
    // features, which may be several objects joined by commas.
    return Bake(fmt::format(R"({{"size": 128, "water": 18, "features": [{}],
        "layers": {{"grass": {{"texture": "a.png"}}, "road": {{"texture": "b.png"}}}},
        "models": {{"oak": {{"model": "Oak.glb", "trunk": [0.8, 6], "layer": 10}},
                    "wall": {{"model": "Wall.glb", "box": [1, 2, 4], "layer": 11}}}}}})",
                            features));
}

// The mask has its own resolution, so the point is first turned into a cell by way of the ground's
// size.
bool IsOpen(const assets::BakedTerrain& baked, AgentKind kind, Vec2 point) {
    const NavigationData::Mask& open = baked.navigation.OpenCells(kind);
    const Int2 cell = CellAt(point, open.Resolution(), baked.terrain.heights.Size());
    return open.At(cell.x, cell.y);
}

} // namespace

TEST(TerrainBaker, GivesTheSameFilesEveryTimeAndTheyReadBack) {
    const assets::BakedTerrain first = Bake(support::SampleTerrainRecipe);
    const assets::BakedTerrain second = Bake(support::SampleTerrainRecipe);
    const std::string terrain = first.terrain.Serialize();
    const std::string navigation = first.navigation.Serialize();
    // Comparing inside EXPECT_TRUE keeps a failure from printing two whole files, as EXPECT_EQ
    // would.
    EXPECT_TRUE(terrain == second.terrain.Serialize());
    EXPECT_TRUE(navigation == second.navigation.Serialize());
    EXPECT_TRUE(terrain == TerrainData::Parse(terrain, "t").Serialize());
    EXPECT_TRUE(navigation == NavigationData::Parse(navigation, "n").Serialize());
}

TEST(TerrainBaker, FeaturesShapeTheGroundAndCloseItToTheRightAgents) {
    const std::string river = R"({"type": "water", "path": [[-70, 0], [70, 0]], "width": 20})";
    // The closing brace is left off so that a case can end the road with "}" or add "ford" to it
    // first.
    const std::string road = R"({"type": "road", "path": [[0, -70], [0, 70]])";
    const std::string wood = R"({"type": "wood", "at": [0, 0], "radius": 30, "models": "oak"})";
    const std::string wall = R"({"type": "row", "path": [[-40, 0], [40, 0]], "models": "wall"})";
    const std::string hill = R"({"type": "hill", "at": [0, 0], "radius": 40, "height": 14})";
    // Heights follow from the level ground at 20 and the water at 18. Halfway out, the hill adds
    // half its 14, giving 27. The river bed lies 2.5 below the water, a bridging road 0.7 above it
    // and a ford 0.3 below it. Order matters: a flatten or road comes after the feature it is to
    // change.
    const struct {
        std::string features;
        Vec2 point;
        float height;
        bool forVehicles, forWalkers;
    } cases[] = {
        {hill, {20, 0}, 27, false, true},
        {hill + R"(, {"type": "flatten", "at": [20, 0], "radius": 12, "height": 25})",
         {20, 0},
         25,
         true,
         true},
        {river, {0, 0}, 15.5f, false, false},
        {river + "," + road + "}", {0, 0}, 18.7f, true, true},
        {river + "," + road + R"(, "ford": true})", {0, 0}, 17.7f, true, true},
        {wood, {0, 0}, 20, false, true},
        {wood + "," + road + "}", {0, 0}, 20, true, true},
        {wall, {0, 0}, 20, false, false},
        {wall + "," + road + "}", {0, 0}, 20, true, true},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.features);
        const assets::BakedTerrain baked = BakeSmall(test.features);
        EXPECT_NEAR(baked.terrain.heights.HeightAt(FromGround(test.point)), test.height, 0.25f);
        EXPECT_EQ(IsOpen(baked, AgentKind::Vehicle, test.point), test.forVehicles);
        EXPECT_EQ(IsOpen(baked, AgentKind::Walker, test.point), test.forWalkers);
    }
}

TEST(TerrainBaker, NamesThePlaceOfAMistake) {
    // The place is a path of keys and indices into the recipe, as in "/features/0/models/1" for
    // the unknown "elm". The misspelt "hieght" is deliberate: an unknown key has to be reported
    // under its own name.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {R"({"type": "volcano"})", "/features/0/type"},
        {R"({"type": "hill", "height": 5, "hieght": 5})", "/features/0/hieght"},
        {R"({"type": "paint", "layer": "lava"})", "/features/0/layer"},
        {R"({"type": "wood", "models": ["oak", "elm"]})", "/features/0/models/1"},
        {R"({"type": "wood", "models": "oak", "spacing": 0})", "/features/0/spacing"},
        {R"({"type": "road", "path": [[0, 0]]})", "/features/0/path"},
        {R"({"type": "road", "path": [[0, 0], [1e30, 0]]})", "/features/0/path/1"},
    };
    for (const auto& [feature, place] : cases) {
        EXPECT_THAT([&] { BakeSmall(feature); },
                    testing::ThrowsMessage<Error>(testing::HasSubstr(std::string(place))));
    }
}
