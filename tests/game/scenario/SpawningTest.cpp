/*
 * Checks when spawners bring in their units, where those units stand, and which parts the player's
 * own unit loses. The tests build small scenes from inline JSON on a loaded battlefield, let
 * frames or seconds pass, and compare the spawner's state, the units and the log. Positions given
 * to the placing helpers are x and z on the ground.
 */
#include "game/scenario/spawning/Spawner.h"
#include "game/scenario/spawning/UnitCreator.h"
#include "support/BattleTest.h"

#include <set>

namespace Zelkova {
namespace {

using namespace engine;

class Spawning : public support::BattleTest {
protected:
    Spawning() { LoadBattlefield(); }

    /// Brings two German soldiers, 5 m apart.
    static Spawner& PlaceSpawner(std::string_view settings, std::string_view children = "{}") {
        // children fills the first gap and settings the second. settings must hold at least one
        // JSON member and no comma at its end, since a comma follows it here.
        const std::string json = fmt::format(
            R"({{
            "position": [100, 0, 100], "rotation": [0, 90, 0], "children": {},
            "Spawner": {{"_forceIndex": 1, {}, "_spawnableGroups": [{{
                "unitTemplates": ["{soldier}", null, "{soldier}"],
                "spacing": 5, "groupsOffset": [0, 0, 10], "groupOrder": "Ambush"}}]}}}})",
            children, settings, fmt::arg("soldier", "templates/units/WehrmachtRifle.json"));
        return *Spawn(json).Find<Spawner>();
    }
};

TEST_F(Spawning, WaitsForItsDelayAndForRoom) {
    Unit& blocker = PlaceDummy("Tiger", {0, 0});
    const Spawner& spawner = PlaceSpawner(R"("_minTime": 1, "_maxForceUnits": 1)");
    Play(2);
    EXPECT_FALSE(spawner.IsFinished());

    blocker.LeaveManifest();
    Step(3);
    // Both soldiers come although the limit is 1: it holds the group back but does not cut it.
    // Turned by 90 degrees, the offset of 10 ahead leads from x 100 to 110, and the spacing runs
    // to z 95. The null between the templates takes no place.
    const std::vector<Unit*> squad = Manifest().GetUnits(1);
    ASSERT_EQ(squad.size(), 2u);
    EXPECT_LT(Distance(squad[0]->Object().Position(), {110, 0, 100}), 0.5f);
    EXPECT_LT(Distance(squad[1]->Object().Position(), {110, 0, 95}), 0.5f);
    EXPECT_EQ(squad[0]->FindAbove<UnitGroup>()->CurrentOrder(), Order::Ambush);
    EXPECT_TRUE(log.Problems().empty());
}

TEST_F(Spawning, OnlyThePlayersSideSetsOffATriggerAndOnlyOnce) {
    // The zone lies 50 behind the turned spawner, at (50, 100), and reaches 15 to each side. The
    // player's Sherman at (0, -200) is outside it; the two riflemen and the second Sherman are
    // placed inside.
    const Spawner& spawner = PlaceSpawner(R"("_minTime": 2)", R"({"Zone": {"position": [0, 0, -50],
        "BoxCollider": {"isTrigger": true, "size": 30}, "PlayerForceSpawnerTrigger": {}}})");
    PlaceDummy("USRifle", {45, 100});
    Step(5);
    EXPECT_FALSE(spawner.IsFinished()) << "there is no player yet";

    PlaceDummy("Sherman75", {0, -200}, 0, R"("Unit": {"_isDevicePlayer": true})");
    Step();
    PlaceDummy("WehrmachtRifle", {50, 100});
    Step(5);
    EXPECT_FALSE(spawner.IsFinished());

    PlaceDummy("Sherman75", {55, 92});
    Step(5);
    EXPECT_TRUE(spawner.IsFinished());
    Play(2.5f);
    EXPECT_EQ(FindAllInScenes<UnitGroup>().size(), 1u) << "its timer must not spawn again";
}

TEST_F(Spawning, ForcesDrawDifferentDeploymentPositions) {
    for (const int x : {-100, 0, 100}) {
        Spawn(fmt::format(
            R"({{"position": [{}, 50, 200], "DeploymentPosition": {{"_category": "A"}}}})", x));
    }
    std::vector<const Unit*> soldiers;
    for (int force = 0; force < 4; ++force) {
        SceneObject& root = Spawn(R"({"RandomDeployment": {"_category": "A"}})");
        soldiers.push_back(&Place("USRifle", {3, 0}, 0, {}, &root));
    }
    Step();

    std::set<std::pair<int, int>> places;
    for (const Unit* const soldier : soldiers) {
        const Vec3 position = soldier->Object().Position();
        places.emplace(RoundToInt(position.x), RoundToInt(position.z));
        EXPECT_NEAR(position.y, 0, 0.3);
    }
    // Which force gets which position is left open, so a set is compared; two forces in one place
    // would leave it too small. Soldiers keep their offset of 3, and the fourth, with no position
    // left, stays at (3, 0).
    EXPECT_EQ(places, (decltype(places){{-97, 200}, {3, 200}, {103, 200}, {3, 0}}));
    EXPECT_EQ(log.Count("No more deployment positions remaining - will stay here"), 1);
}

TEST_F(Spawning, ThePlayersUnitLosesItsPlatformParts) {
    // The tagged part sits below Hull, so the removal has to reach deeper than the top level.
    const TemplatePtr original = Template::FromInline(Json::Parse(
        R"({"children": {"Hull": {"children": {"Keys": {"tag": "Desktop"}, "Seat": {}}}}})",
        "test"));
    const SceneObject& unit = UnitCreator::CreateDevicePlayerUnit(*original, Vec3(), NoRotation);
    EXPECT_FALSE(unit.FindChild("Hull/Keys"));
    EXPECT_TRUE(unit.FindChild("Hull/Seat"));
}

} // namespace
} // namespace Zelkova
