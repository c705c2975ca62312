/*
 * Meshes a rolling noise landscape for one view and checks the chosen triangles: far fewer than
 * the full grid has, each facing up, close to the ground and joined without gaps.
 */
#include "engine/render/landscape/TerrainMesher.h"

#include "engine/core/Noise.h"

#include <gtest/gtest.h>

#include <set>

namespace engine {
namespace {

TEST(TerrainMesherTest, LeavesNoCracksAndStaysNearTheGround) {
    constexpr int Resolution = 129;
    HeightField heights(256, Resolution);
    for (int z = 0; z < Resolution; ++z) {
        for (int x = 0; x < Resolution; ++x) {
            heights.SetSample(x, z, 12.0f * FractalNoise(x * 0.02f, z * 0.02f, 3));
        }
    }
    TerrainMesher mesher(heights);
    const View view{.position = {-70, 9, 30},
                    .viewProjection = OrthographicProjection(Bounds::Around({}, Vec3(999))),
                    .focalLength = 600};
    const TerrainMesher::Selection& selection = mesher.Select(view, 2.0f, 50.0f);
    // Near and far triangles go into one list, so that the seam between the two sets is checked as
    // well.
    std::vector<std::uint32_t> indices = selection.near;
    indices.insert(indices.end(), selection.far.begin(), selection.far.end());
    // The full grid has 128 * 128 * 2 = 32768 triangles, so fewer than 6553 may be chosen.
    EXPECT_LT(indices.size() / 3, 128u * 128 * 2 / 5);

    const std::vector<Vec3>& points = mesher.Positions();
    std::set<std::pair<std::uint32_t, std::uint32_t>> edges;
    for (std::size_t i = 0; i < indices.size(); i += 3) {
        const auto [a, b, c] = std::tuple(indices[i], indices[i + 1], indices[i + 2]);
        edges.insert({{a, b}, {b, c}, {c, a}});
        ASSERT_GT(Cross(points[b] - points[a], points[c] - points[a]).y, 0.0f);
        const Vec3 middle = (points[a] + points[b] + points[c]) / 3.0f;
        // At 100 units from the eye the allowed error is 0.04 + 0.5 = 0.54.
        ASSERT_NEAR(middle.y, heights.HeightAt(middle),
                    0.04f + Distance(middle, view.position) * 3 / 600);
    }
    // Neighbours of equal winding run along their shared edge in opposite directions, so an edge
    // without its reverse is a crack, unless it lies on the border at 256 / 2 = 128.
    for (const auto& [from, to] : edges) {
        const Vec3 middle = glm::abs(points[from] + points[to]) * 0.5f;
        ASSERT_TRUE(edges.contains({to, from}) || std::max(middle.x, middle.z) == 128.0f);
    }
}

} // namespace
} // namespace engine
