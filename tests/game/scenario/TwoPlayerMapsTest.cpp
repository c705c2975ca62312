/*
 * Loads each of two maps and checks the ground where its two unit groups would line up.
 * StartingPlaces lays a row of points out from a group, and the test asks Navigation about each
 * point, then uses IsHidden to cast a ray between every pair of opposing points.
 */
#include "engine/navigation/Navigation.h"
#include "engine/physics/Physics.h"
#include "engine/terrain/Terrain.h"
#include "game/battle/units/UnitGroup.h"
#include "game/shell/LayerManager.h"
#include "support/BattleTest.h"

namespace Zelkova {
namespace {

using namespace engine;

constexpr int LargestPlatoon = 20;
constexpr float UnitSpacing = 15.0f;
constexpr float EyeHeight = 3.6f;

// Slot 0 is the anchor itself and slot 19 lies 15 x 19 = 285 units along its right axis. Heights
// come from the active terrain, so a scene must be loaded first.
std::vector<Vec3> StartingPlaces(const UnitGroup& anchor) {
    std::vector<Vec3> places;
    for (int slot = 0; slot < LargestPlatoon; ++slot) {
        Vec3 place = anchor.Object().Position() +
                     anchor.Object().Right() * (UnitSpacing * static_cast<float>(slot));
        place.y = Terrain::Active()->HeightAt(place);
        places.push_back(place);
    }
    return places;
}

bool IsHidden(Vec3 from, Vec3 to) {
    using namespace LayerManager;
    // Direction and length are those from ground to ground, so a ray that starts 3.6 up also ends
    // 3.6 above the target.
    return Physics::Raycast(from + Axis::Up * EyeHeight, Normalized(to - from), Distance(from, to),
                            LayerTerrainMask | LayerBuildingsMask)
        .has_value();
}

class TwoPlayerMap : public support::BattleTest, public testing::WithParamInterface<const char*> {};

TEST_P(TwoPlayerMap, StartsTheLargestPlatoonsOnOpenGroundAndOutOfSight) {
    LoadScene(fmt::format(R"({{"extends": "scenes/{}.json"}})", GetParam()));
    Step(2);
    const std::vector<UnitGroup*> anchors = FindAllInScenes<UnitGroup>();
    // The indexing below relies on there being two groups.
    ASSERT_EQ(anchors.size(), 2u);

    for (const UnitGroup* const anchor : anchors) {
        for (const Vec3& place : StartingPlaces(*anchor)) {
            EXPECT_TRUE(Navigation::NearestPoint(place, 1.0f, AgentKind::Vehicle))
                << place.x << ", " << place.z;
        }
    }
    for (const Vec3& south : StartingPlaces(*anchors[0])) {
        EXPECT_TRUE(std::ranges::all_of(StartingPlaces(*anchors[1]),
                                        [&](Vec3 north) { return IsHidden(south, north); }))
            << south.x << ", " << south.z;
    }
    EXPECT_TRUE(log.Problems().empty());
}

INSTANTIATE_TEST_SUITE_P(All, TwoPlayerMap, testing::Values("TwinFarms", "Quarry"));

} // namespace
} // namespace Zelkova
