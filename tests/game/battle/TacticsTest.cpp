#include "engine/core/Random.h"
#include "game/battle/units/Raycaster.h"
#include "game/battle/units/Soldier.h"
#include "game/battle/vehicles/Engine.h"
#include "game/battle/vehicles/Vehicle.h"
#include "game/battle/weapons/Gun.h"
#include "support/BattleTest.h"

namespace Zelkova {
namespace {

using namespace engine;

class Tactics : public support::BattleTest {
protected:
    Tactics() { LoadBattlefield(); }

    static void Send(Unit& unit, Vec3 destination) {
        unit.SetCurrentOrder(Order::MoveTo);
        unit.SetCurrentOrderTargetPos(destination);
    }
    static float DistanceTo(const Unit& unit, Vec3 point) {
        return Length(Flat(unit.Object().Position() - point));
    }
};

TEST_F(Tactics, EveryMoverFindsItsWayAroundAWallAndStops) {
    float x = -400;
    std::vector<std::pair<Unit*, Vec3>> trips;
    for (const char* type : {"Sherman75", "M8Greyhound", "Tiger", "Panther", "USRifle"}) {
        x += 120;
        PlaceWall({x, 40}, 40, 4);
        trips.emplace_back(&Place(type, {x, 0}, 80, R"("Unit": {"_forceIndex": 0})"),
                           Vec3(x, 0, 80));
        Send(*trips.back().first, trips.back().second);
    }
    Play(60);
    for (const auto& [unit, destination] : trips) {
        EXPECT_LT(DistanceTo(*unit, destination), 2) << unit->Object().Position().x;
        EXPECT_LT(Length(unit->Velocity()), 0.1f);
    }
}

TEST_F(Tactics, FollowersTakeTheirPlaces) {
    const struct {
        Order formation;
        Vec3 first;
        Vec3 second;
    } cases[] = {{Order::FormationColumn, {0, 0, 20}, {0, 0, 40}},
                 {Order::FormationLine, {-20, 0, 2}, {30, 0, 2}},
                 {Order::FormationVee, {-20, 0, 20}, {30, 0, 30}}};
    UnitGroup& squad =
        PlaceSquad({"Sherman75", "Sherman75", "Sherman75"}, {0, 0}, 0, Order::HoldPosition);
    for (const auto& [formation, first, second] : cases) {
        Step(2);
        squad.SetFormation(formation);
        Play(45);
        for (const Unit* const tank : squad.Members()) {
            if (tank == squad.Leader()) continue;
            EXPECT_LT(DistanceTo(*tank, tank->FormationOrdinal() == 0 ? first : second), 5)
                << EnumName(formation);
            EXPECT_GT(std::abs(tank->Object().Forward().z), 0.99f) << EnumName(formation);
        }
    }
}

TEST_F(Tactics, AmbushHoldsUntilAnUnseenVehicleComesClose) {
    PlaceWall({0, 20}, 300, 8);
    UnitGroup& squad = PlaceSquad({"PanzerIV", "PanzerIV"}, {0, 0}, 0, Order::Ambush);
    Unit& enemy = PlaceDummy("Sherman75", {0, 80});
    Play(3);
    EXPECT_EQ(squad.Members().back()->CurrentOrder(), Order::Ambush);

    enemy.Object().SetPosition({0, 0, 45});
    Play(1);
    EXPECT_EQ(squad.CurrentOrder(), Order::HoldPosition);
}

TEST_F(Tactics, AmbushTriggerAnswersOnlyToThePlayer) {
    PlaceWall({0, 20}, 300, 8);
    UnitGroup& squad = PlaceSquad({"PanzerIV", "PanzerIV"}, {0, 0}, 0, Order::Ambush);
    Spawn(
        R"({"position": [0, 0, 200], "BoxCollider": {"_isTrigger": true, "_size": [60, 10, 20]}, "AmbushTrigger": {}})");
    PlaceDummy("Sherman75", {10, 200});
    Play(1);
    EXPECT_EQ(squad.CurrentOrder(), Order::Ambush);

    Place("ridden/Sherman75", {-10, 200});
    Play(1);
    EXPECT_EQ(squad.CurrentOrder(), Order::Hunt);
    EXPECT_EQ(squad.Members().back()->CurrentOrder(), Order::FormationColumn);
}

TEST_F(Tactics, SoldierRunsToATanksFlankAndFiresHisLauncher) {
    const Unit& tank = PlaceDummy("Tiger", {10, 0});
    const Unit& soldier = Place("USRifle", {14, 60}, 180);
    ASSERT_TRUE(
        PlayUntil([&] { return tank.IsKnockedOut() || tank.FindBelow<Gun>()->IsShaken(); }, 70));
    EXPECT_TRUE(soldier.Find<Soldier>()->IsEquippedForCloseAssault());
    EXPECT_LT(Normalized(soldier.Object().Position() - tank.Object().Position()).z, 0.3f);
}

TEST_F(Tactics, SoldierHidesFromADistantTank) {
    const Unit& tank = PlaceDummy("Tiger", {0, 300});
    PlaceWall({25, 10}, 30, 4);
    const Unit& soldier =
        Place("USRifle", {0, 0}, 0, R"("Unit": {"_currentOrder": "HoldPosition"})");
    Play(25);
    EXPECT_FALSE(Services::Find<Raycaster>()->IsInSight(tank.AimHigh().Position(),
                                                        soldier.AimHigh().Position()));
}

/// Tells how long a vehicle has been trying in vain to get away from one spot.
struct Progress {
    const Vehicle* vehicle;
    Vec3 place{};
    float since = 0.0f;

    float SecondsStuck() {
        const bool isTrying = vehicle->Throttle() != 0.0f || vehicle->Steering() != 0.0f;
        if (!isTrying || !vehicle->FindBelow<Engine>()->IsAlive() ||
            Distance(vehicle->Object().Position(), place) > 3.0f) {
            place = vehicle->Object().Position();
            since = Time::Now();
        }
        return Time::Now() - since;
    }
};

class Skirmish : public support::BattleTest, public testing::WithParamInterface<int> {};

TEST_P(Skirmish, IsFoughtToAnEndWithoutMishap) {
    Random() = RandomSource(GetParam());
    LoadBattlefield("ProvingGround");
    Spawn(R"({"position": [-40, 20, -10], "VictoryLocation": {}})");
    const std::vector<std::string_view> riflemen(5, "USRifle");
    const std::vector<std::string_view> grenadiers(5, "WehrmachtRifle");
    PlaceSquad({"Sherman76", "Sherman75", "Sherman75", "M8Greyhound"}, {0, -170}, 0, Order::Hunt);
    PlaceSquad(riflemen, {-20, -150}, 0, Order::SecureObjective);
    PlaceSquad({"PanzerIV", "PanzerIV", GetParam() % 2 ? "Tiger" : "Panther"}, {-10, 170}, 180,
               Order::Hunt);
    PlaceSquad(grenadiers, {10, 140}, 180, Order::SecureObjective);
    std::vector<Progress> vehicles;
    for (const Vehicle* const vehicle : FindAllInScenes<Vehicle>()) {
        vehicles.push_back({vehicle});
    }
    Step();

    const auto isOver = [&] {
        return Manifest().GetNumUnits(0) == 0 || Manifest().GetNumUnits(1) == 0;
    };
    while (!isOver() && Time::Now() < 900) {
        Play(1);
        for (Progress& progress : vehicles) {
            const SceneObject& hull = progress.vehicle->Object();
            ASSERT_GT(hull.Up().y, 0.7f);
            ASSERT_NEAR(hull.Position().y, GroundHeight(hull.Position()), 1.5f);
            ASSERT_LT(progress.SecondsStuck(), 60);
        }
    }
    EXPECT_TRUE(isOver());
    EXPECT_EQ(log.Problems(), std::vector<std::string>());
}

INSTANTIATE_TEST_SUITE_P(Seeds, Skirmish, testing::Range(1, 11));

} // namespace
} // namespace Zelkova
