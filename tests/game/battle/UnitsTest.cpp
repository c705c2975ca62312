/*
 * Checks the rules that units keep on a battlefield: the data behind each unit type, the
 * manifest's searches for targets, formations and squad leadership, cover, casualties and how
 * soldiers stand. The tests place motionless units at round coordinates, step a few frames so that
 * the scene takes them up, and then ask the manifest, the match or the units themselves. Sides are
 * given by number, 0 for the player's and 1 for the enemy's. Walls serve as cover, and distances
 * are chosen so that each rule would give a different answer if it were broken.
 */
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/terrain/Terrain.h"
#include "game/battle/units/Selector.h"
#include "game/battle/units/Soldier.h"
#include "game/battle/vehicles/Engine.h"
#include "game/battle/vehicles/Vehicle.h"
#include "game/net/platoon/PlatoonUnit.h"
#include "game/shell/Messages.h"
#include "support/BattleTest.h"

#include <set>

namespace Zelkova {
namespace {

using namespace engine;

class Units : public support::BattleTest {
protected:
    Units() { LoadBattlefield(); }
};

TEST_F(Units, EveryTypeHasSoundTemplates) {
    // Collects the network ids of a template's vehicle parts, switched-off ones included. A
    // multiset keeps repeats, which the uniqueness check below depends on.
    const auto partIds = [](const Template& original) {
        std::multiset<int> ids;
        for (const auto* part : original.Root().FindAllBelow<VehicleComponent>(Inactive::Include)) {
            ids.insert(part->NetworkId());
        }
        return ids;
    };
    std::set<int> wireIds;
    for (const std::string name : EnumNames(ScenarioUnitType())) {
        SCOPED_TRACE(name);
        const auto record = Assets::Load<PlatoonUnit>("data/units/" + name + ".json");
        const Unit& unit = *record->UnitTemplate()->Root().Find<Unit>();
        // Compares pointers: the unit in the template has to refer to this very record, not to an
        // equal copy.
        EXPECT_EQ(unit.PlatoonUnitDefinition(), record);
        EXPECT_EQ(unit.ForceIndex(), record->ForceIndex());
        EXPECT_EQ(EnumName(record->UnitType()), name);
        EXPECT_GE(record->Cost(), 5) << "100 points must fit the 20 slots of the wire";
        // The insertion fails if an earlier type already uses the same id.
        EXPECT_TRUE(wireIds.insert(record->UniqueId()).second);

        const std::multiset<int> ids = partIds(*record->UnitTemplate());
        // Ids 1, 2, 2 would give a set of two against a multiset of three, so equal sizes mean
        // that no id repeats within the vehicle.
        EXPECT_EQ(std::set(ids.begin(), ids.end()).size(), ids.size());
        // Not every type has a version for the player to ride. Where there is one, its parts carry
        // the same ids, so an id means the same part in both.
        if (const TemplatePtr& ridden = record->DevicePlayerUnitTemplate()) {
            EXPECT_EQ(partIds(*ridden), ids);
        }
    }
}

TEST_F(Units, SearchesWeighVehiclesAndRespectCover) {
    Unit& soldier = PlaceDummy("WehrmachtRifle", {100, 0});
    Unit& tank = PlaceDummy("Tiger", {0, 300});
    Step(2);
    const Vec3 eye{0, 2, 0};

    EXPECT_EQ(Manifest().GetClosestInLineOfSight(1, eye).unit, &soldier);
    // Weighted by 0.25 the tank's 300 m rank as 75 and beat the soldier's 100. The distance handed
    // back is still the real one.
    const auto weighted = Manifest().GetClosestInLineOfSight(1, eye, false, 0.25f);
    EXPECT_EQ(weighted.unit, &tank);
    EXPECT_NEAR(weighted.distance, 300, 0.1);
    // The soldier stands at a right angle to the line of view, outside the arc, which leaves the
    // tank.
    EXPECT_EQ(Manifest().GetClosestInArc(1, eye, Axis::Forward, 30), &tank);
    EXPECT_EQ(Manifest().GetClosestInArcWithLineOfFire(1, eye, Axis::Forward, 30, true), nullptr);
    EXPECT_FALSE(Manifest().AreVehiclesInLineOfSight(1, eye, 299));
    EXPECT_TRUE(Manifest().AreVehiclesInLineOfSight(1, eye, 301));

    PlaceWall({0, 150}, 20, 10);
    // The soldier is still in plain sight at 100 m, so an empty answer shows that the flag leaves
    // him out and that the wall hides the tank. The next line finds the same tank, because that
    // search does not look at cover.
    EXPECT_EQ(Manifest().GetClosestInLineOfSight(1, eye, true).unit, nullptr);
    EXPECT_EQ(Manifest().GetClosestVehicle(1, eye).unit, &tank);
    EXPECT_EQ(Manifest().GetClosest(0, eye), nullptr);
}

TEST_F(Units, FireSearchesMeasureTheirRangeToTheRoots) {
    Unit& near = PlaceDummy("WehrmachtRifle", {0, 10});
    PlaceDummy("WehrmachtRifle", {0, 20});
    Step(2);
    // From low down the aim point lies farther than the root.
    const Vec3 eye{0, 0.1f, 0};
    const float toRoot = Distance(eye, near.Object().Position());
    const float toAim = Distance(eye, near.AimCenter().Position());
    // The two searches below prove something only if root and aim point are clearly apart, so the
    // test stops here otherwise.
    ASSERT_GT(toAim - toRoot, 0.01f);

    const auto search = [&](float rootRange) {
        return Manifest().GetClosestInArcWithLineOfFire(1, eye, Axis::Forward, 30, false,
                                                        rootRange);
    };
    // This range ends between root and aim point. Finding the soldier shows that the root is what
    // gets measured; the second soldier at 20 m is out of reach either way.
    EXPECT_EQ(search((toRoot + toAim) / 2), &near);
    EXPECT_EQ(search(toRoot - 1), nullptr);
}

TEST_F(Units, FormationSlotsOutlastTheirMembers) {
    const auto bare = []() -> Unit& { return *Spawn(R"({"Unit": {}})").Find<Unit>(); };
    Unit& leader = bare();
    Unit& first = bare();
    Unit& second = bare();
    Unit& third = bare();
    leader.SetFormationMembers({&leader, &first, &second, &third});
    EXPECT_FALSE(leader.IsInFormation(leader));
    EXPECT_EQ(leader.FormationLeader(), nullptr);
    // Four members make three places, since the leader does not take one himself.
    EXPECT_EQ(leader.AvailableFormationOrdinals(), (std::vector{0, 1, 2}));

    leader.UseFormationMemberOrdinal(0, first);
    leader.UseFormationMemberOrdinal(1, second);
    second.LeaveFormation();
    EXPECT_EQ(second.FormationLeader(), nullptr);
    EXPECT_FALSE(second.FormationOrdinal());
    // Place 1 is free again and place 2 was never taken. There are still three places in all,
    // although one follower has gone.
    EXPECT_EQ(leader.AvailableFormationOrdinals(), (std::vector{1, 2}));

    first.SetCurrentOrder(Order::FormationVee);
    third.SetCurrentOrder(Order::Hunt);
    leader.SetFormationMembers({&second});
    // A formation order means nothing without a leader, so it falls back to holding. The Hunt
    // order of the other dropped unit stands on its own and is kept.
    EXPECT_EQ(first.CurrentOrder(), Order::HoldPosition);
    EXPECT_EQ(third.CurrentOrder(), Order::Hunt);
    EXPECT_EQ(first.FormationLeader(), nullptr);
    EXPECT_FALSE(first.FormationOrdinal());
    EXPECT_EQ(second.FormationLeader(), &leader);
    // The new list names one follower and not the leader, so a single place remains.
    EXPECT_EQ(leader.AvailableFormationOrdinals(), (std::vector{0}));
}

TEST_F(Units, BuildingsAndFriendsTakeUpGroundButEnemiesDoNot) {
    const Unit& self = PlaceDummy("Sherman75", {0, 0});
    PlaceDummy("Sherman75", {20, 0});
    PlaceDummy("Tiger", {40, 0});
    PlaceWall({60, 0}, 4, 4);
    Step(2);
    for (const auto& [x, isTaken] :
         {std::pair{0.0f, false}, {20.0f, true}, {40.0f, false}, {60.0f, true}, {80.0f, false}}) {
        // Asked from the tank at the origin: its own ground does not count as taken, nor does the
        // Tiger's at 40 m.
        EXPECT_EQ(self.IsPositionOccupiedByFriendlies({x, 1, 0}), isTaken) << x;
    }
}

TEST_F(Units, SightSearchesTakeTheBestRankSeenAndMayStopAtTheirRange) {
    Unit& west = PlaceDummy("WehrmachtRifle", {-120, 0});
    PlaceDummy("WehrmachtRifle", {120, 0});
    PlaceDummy("WehrmachtRifle", {0, 80});
    PlaceWall({0, 40}, 10, 10);
    Unit& tank = PlaceDummy("Tiger", {0, -300});
    Step(2);
    const Vec3 eye{0, 2, 0};

    // The nearest is behind the wall, and of two equally near the first registered wins.
    EXPECT_EQ(Manifest().GetClosestInLineOfSight(1, eye).unit, &west);
    EXPECT_EQ(Manifest().GetClosestInLineOfSight(1, eye, false, 1.0f, 130.0f).unit, &west);
    // The man 80 m away is within this range but hidden by the wall, and the two in sight are at
    // 120 m.
    EXPECT_EQ(Manifest().GetClosestInLineOfSight(1, eye, false, 1.0f, 100.0f).unit, nullptr);
    // A range never hands the search to one that ranks worse: the tank at 300 m ranks as 75 m.
    const auto weighted = Manifest().GetClosestUnfortifiedInLineOfSight(1, eye, 0.25f, 200.0f);
    // The tank ranks best at 75 but lies beyond the range of 200 m. The man at 120 m must not take
    // its place; whether the search then returns the tank or nothing is left open here.
    EXPECT_NE(weighted.unit, &west);
    EXPECT_EQ(Manifest().GetClosestUnfortifiedInLineOfSight(1, eye, 0.25f).unit, &tank);
}

TEST_F(Units, SquadPassesOnItsLeadAndFormsLineAtTheFirstShot) {
    UnitGroup& squad =
        PlaceSquad({"Sherman75", "Sherman75", "Sherman75"}, {0, 0}, 0, Order::MoveTo);
    squad.SetGroupOrderTargetPos(&Spawn(R"({"position": [5, 0, 200]})"));
    Step(2);
    const std::vector<Unit*> tanks = squad.Members();
    EXPECT_EQ(tanks[0]->CurrentOrder(), Order::MoveTo);
    EXPECT_EQ(tanks[2]->CurrentOrder(), Order::FormationColumn);
    EXPECT_EQ(tanks[2]->FormationLeader(), tanks[0]);

    ScenarioState::SetShotsFired(true);
    // No frame is stepped in between: the followers change formation within the call that reports
    // the first shot.
    EXPECT_EQ(tanks[2]->CurrentOrder(), Order::FormationLine);

    // Losing the engine is enough to lose the lead. It passes on within this call, along with the
    // squad's destination.
    tanks[0]->FindBelow<Engine>()->TakeDamage(0);
    EXPECT_EQ(squad.Leader(), tanks[1]);
    EXPECT_EQ(tanks[1]->CurrentOrderTargetPos(), Vec3(5, 0, 200));
    EXPECT_EQ(tanks[2]->FormationLeader(), tanks[1]);
    EXPECT_EQ(Manifest().GetNumUnits(0), 3) << "an immobile tank still fights";
}

TEST_F(Units, GroundingASquadWarnsOfThoseWhoSeeThePlayer) {
    PlaceDummy("Sherman75", {0, 0}, 0, R"("Unit": {"_isDevicePlayer": true})");
    PlaceWall({14, 95}, 10, 6);
    PlaceSquad({"Tiger", "Tiger"}, {0, 100}, 180, Order::Ambush).Ground();
    // The wall covers one of the two Tigers, so the warning has to come once and not twice.
    EXPECT_EQ(log.Count("Unit has LOS to device player"), 1);
}

TEST_F(Units, ACoverModelStopsRaysWithItsOwnTriangles) {
    Spawn(R"({"position": [0, 9, 0], "scale": [4, 4, 4], "MeshCollider": {},
              "MeshRenderer": {"mesh": "Cube"}})");
    // Scaled by 4, the cube reaches from -2 to 2 in z, so a ray from z = -10 meets its near face
    // after 8 m.
    const auto hit = Physics::Raycast({1, 9.5f, -10}, Axis::Forward, 20);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 8, 0.001);
    EXPECT_NEAR(hit->normal.z, -1, 0.001);
}

TEST_F(Units, SelectorGrowsWithDistanceAndGoesWithItsUnit) {
    Spawn(R"({"tag": "MainCamera", "position": [0, 0.85, 0], "Camera": {}})");
    Unit& soldier = PlaceDummy("USRifle", {0, 400});
    Step(3);
    // A Ref turns empty when its object is destroyed, which the last check of this test relies on.
    const Ref<Selector> selector = FindInScenes<Selector>();
    ASSERT_EQ(selector->GetUnit(), &soldier);
    EXPECT_NEAR(selector->Find<SphereCollider>()->Radius(), 11, 0.01);

    soldier.Find<Soldier>()->SetIsAlive(false);
    Step();
    EXPECT_FALSE(selector);
}

TEST_F(Units, CasualtiesAreBookedOnceAndBySide) {
    // Dies before the player is placed, and the count of infantry casualties below stays at zero.
    Unit& early = PlaceDummy("WehrmachtRifle", {50, 0});
    Step();
    early.Find<Soldier>()->SetIsAlive(false);

    Unit& player = Place("ridden/Sherman75", {0, 0});
    Unit& enemy = PlaceDummy("Tiger", {0, 100});
    Step();
    enemy.Find<Vehicle>()->Burn();
    // Burning a second time must not add a second casualty.
    enemy.Find<Vehicle>()->Burn();
    EXPECT_EQ(Match().GetNumberOfEnemyCasualties(TargetClassification::Tank), 1);
    EXPECT_EQ(Match().GetNumberOfEnemyCasualties(TargetClassification::Infantry), 0);
    EXPECT_EQ(Manifest().GetNumUnits(1), 0);
    EXPECT_TRUE(ScenarioState::IsDevicePlayerAlive());

    player.Find<Vehicle>()->Burn();
    EXPECT_EQ(Match().GetNumberOfFriendlyCasualties(TargetClassification::Tank), 1);
    EXPECT_FALSE(ScenarioState::IsDevicePlayerAlive());
}

TEST_F(Units, SoldierKneelsUnderFireAndIsRunOverOnlyAtSpeed) {
    Unit& near = PlaceDummy("WehrmachtRifle", {0, 4});
    Unit& far = PlaceDummy("WehrmachtRifle", {0, 50});
    Unit& tank = PlaceDummy("Sherman75", {0, 0});
    Step(2);
    EXPECT_NEAR(far.AimHigh().Position().y, 1.6, 0.01);
    ScenarioState::SetShotsFired(true);
    Step(5);
    // Once shots have been fired his aim point drops by half a metre, from 1.6 to 1.1 m.
    EXPECT_NEAR(far.AimHigh().Position().y, 1.1, 0.01);

    tank.Find<VehicleComponent>()->SetEnabled(false);
    tank.Find<Vehicle>()->SetThrottle(1);
    Play(10);
    // The tank starts from rest and reaches this man after 4 m, still too slow to harm him. The
    // one at 50 m is met at full drive.
    EXPECT_FALSE(near.IsKnockedOut());
    EXPECT_TRUE(far.IsKnockedOut());
}

TEST_F(Units, StandingSoldierFollowsTheGroundWhenItChangesUnderHim) {
    Unit& soldier = PlaceDummy("WehrmachtRifle", {0, 50});
    Step(2);
    ASSERT_NEAR(soldier.Object().Position().y, 0, 0.001);

    Terrain& terrain = *Terrain::Active();
    const HeightField& heights = terrain.Heights();
    // Position in units of terrain cells, counted from the corner of the height field; its whole
    // part picks the cell he stands on.
    const Vec3 cell = (soldier.Object().Position() - heights.Corner()) / heights.Spacing();
    const auto raiseCell = [&](float height) {
        // Raises all four corners of the cell, so that the ground under him is level at exactly
        // this height wherever in the cell he stands.
        for (const int dx : {0, 1}) {
            for (const int dz : {0, 1}) {
                terrain.SetHeightSample(FloorToInt(cell.x) + dx, FloorToInt(cell.z) + dz, height);
            }
        }
    };
    // First up and then partly down again, so that both climbing and sinking with the ground are
    // covered.
    for (const float height : {2.0f, 0.5f}) {
        raiseCell(height);
        Step(2);
        EXPECT_NEAR(soldier.Object().Position().y, height, 0.001);
    }
}

} // namespace
} // namespace Zelkova
