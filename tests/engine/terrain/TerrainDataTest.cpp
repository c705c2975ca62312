/*
 * Checks terrain storage on grids small enough to work out by hand. Heights are read between
 * samples, weights are painted across a map's border, and cut or altered copies of a serialized
 * terrain go back through the parser.
 */
#include "engine/terrain/TerrainData.h"

#include "engine/core/Error.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(HeightField, InterpolatesOnTheTrianglesAndHoldsItsEdge) {
    // Three samples across 16 units lie at -8, 0 and 8. At (6, 2) the height is 8 * (0.75 - 0.25)
    // = 4, where bilinear blending would give 4.5.
    HeightField field(16.0f, 3);
    field.SetSample(2, 1, 8.0f);
    // The raised sample at (8, 0) is no corner of the triangle beyond its cell's diagonal.
    EXPECT_FLOAT_EQ(field.HeightAt({6, 0, 2}), 4.0f);
    EXPECT_FLOAT_EQ(field.HeightAt({2, 0, 6}), 0.0f);
    EXPECT_FLOAT_EQ(field.HeightAt({500, 0, 0}), 8.0f);
    EXPECT_FLOAT_EQ(field.HeightAt(Vec3(std::nanf(""))), 0.0f);
    // The slope at the centre is taken across both neighbours, 8 / 16, hence (-1, 2, 0).
    EXPECT_LT(Distance(field.NormalAt({}), Normalized(Vec3(-1, 2, 0))), 1e-5f);
}

TEST(SplatMap, ClipsAPatchThatReachesPastTheEdge) {
    SplatMap map(4);
    const Patch patch{{-1, 3}, {2, 2}};
    std::vector<SplatMap::Weights> weights = map.GetPatch(patch);
    EXPECT_EQ(weights[0][0], 0.0f);
    EXPECT_EQ(weights[1][0], 1.0f);

    // Layer 5 is channel 1 of page 1, at four layers a page. Only index 1 of the patch, the cell
    // (0, 3), lies on the map.
    weights[1] = {0, 0, 0, 0, 0, 1};
    map.SetPatch(patch, weights);
    EXPECT_EQ(map.Page(1).At(0, 3), (Texel{0, 255, 0, 0}));
    ASSERT_EQ(map.Changes().size(), 1u);
    EXPECT_EQ(map.Changes()[0].origin, Int2(0, 3));
    EXPECT_EQ(map.Changes()[0].size, Int2(1, 1));
}

TEST(TerrainData, ADamagedFileIsRefusedOrStillSound) {
    const TerrainData data{.heights = HeightField(16.0f, 3, 5.0f),
                           .details = {{.density = Grid<std::uint8_t>(2)}},
                           .treeKinds = {{.model = "Oak.glb"}},
                           .trees = {Tree{}}};
    const std::string file = data.Serialize();
    ASSERT_EQ(TerrainData::Parse(file, "file").heights.HeightAt({}), 5.0f);

    for (std::size_t at = 0; at < file.size(); ++at) {
        EXPECT_THROW(TerrainData::Parse(file.substr(0, at), "file"), Error);
        std::string damaged = file;
        damaged.replace(at, 2, "\xff\x7f");
        try {
            const TerrainData read = TerrainData::Parse(damaged, "file");
            EXPECT_TRUE(std::isfinite(read.heights.HeightAt({})));
            // A parse that lost the tree fails here, since at() throws std::out_of_range and not
            // Error.
            EXPECT_TRUE(IsFinite(read.trees.at(0).position));
            EXPECT_EQ(read.trees.at(0).kind, 0);
        } catch (const Error&) {
            continue;
        }
    }
}
