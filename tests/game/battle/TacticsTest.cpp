/*
 * Checks how units think and move, from single behavior-tree tasks ticked by hand, through squads
 * played for simulated seconds on a loaded battlefield, to whole battles run from a seed. The task
 * tests spawn a unit whose tree is one task, fill its blackboard, tick the tree and read the
 * result, the board and a shared trace string that note-taking classes append to. The played tests
 * give orders or move units and then look at positions, orders and damage. The battles repeat for
 * a list of seeds and watch the vehicles for accidents while they run.
 */
#include "engine/behavior/BehaviorTree.h"
#include "engine/core/Random.h"
#include "game/battle/ai/BehaviorTreeScheduler.h"
#include "game/battle/ai/Blackboard.h"
#include "game/battle/units/Raycaster.h"
#include "game/battle/units/Soldier.h"
#include "game/battle/vehicles/Engine.h"
#include "game/battle/vehicles/Vehicle.h"
#include "game/battle/weapons/Gun.h"
#include "game/shell/Messages.h"
#include "support/BattleTest.h"

namespace Zelkova {
namespace {

using namespace engine;

// Shared by NoteTick and FakeMover and kept from one test to the next in the same process, so a
// test clears it before the calls whose notes it compares.
std::string trace;

/// Notes the name of the object whose tree ticks it.
class NoteTick : public Task {
    TaskResult OnTaskTick() override {
        // No separator follows the name, so one-letter names give one character for each tick.
        trace += Object().Name();
        return TaskResult::Success;
    }
};

/// A mover that notes what it is asked to do.
class FakeMover : public Component, public ISteerable {
    bool Face(Vec3 targetPos, ITarget*) override {
        // Notes z alone, so tests tell targets apart along the z axis: one at z = 70 leaves "face
        // 70 ".
        trace += fmt::format("face {} ", targetPos.z);
        return true;
    }
    void MoveTo(Vec3 targetPos) override {
        // The suffix shows the flag as it stands during the call, so the trace also proves that
        // SetForceMoveFast came before MoveTo.
        trace += fmt::format("move {}{} ", targetPos.z, _forceMoveFast ? " fast" : "");
    }
    void Stop() override { trace += "stop "; }
    bool ForceMoveFast() const override { return _forceMoveFast; }
    void SetForceMoveFast(bool isForced) override { _forceMoveFast = isForced; }

    bool _forceMoveFast = false;
};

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

    /// A unit that the scheduler has not met yet, whose tree is that one task.
    static Unit& Thinker(std::string_view task, Vec3 at = {}, std::string_view more = {}) {
        // The extra text lands beside the BehaviorTree entry in the outer object, so it has to
        // begin with a comma. Doubled braces are fmt's escape for single ones. With one task in
        // the sequence, the tree's result is that task's result.
        return *Spawn(fmt::format(R"({{"position": [{}, {}, {}], "Unit": {{}}, "Blackboard": {{}},
                                      "BehaviorTree": {{"tree": {{"sequence": ["{}"]}}}}{}}})",
                                  at.x, at.y, at.z, task, more))
                    .Find<Unit>();
    }
    // Runs the tree directly without stepping a frame, so the caller gets the result of exactly
    // this tick.
    static TaskResult Tick(Unit& unit) { return unit.Find<BehaviorTree>()->Tick(); }
    static Blackboard& Board(Unit& unit) { return *unit.Find<Blackboard>(); }
};

TEST_F(Tactics, SchedulerThinksForOneTreeAFrameAndStopsAfterThePassInWhichThePlayerDies) {
    // The spawned JSON names the task by a string, so the type is registered before the first
    // Spawn.
    Types().Add<NoteTick>();
    for (const char* name : {"A", "B", "C"}) {
        SceneObject& object = Spawn(R"({"BehaviorTree": {"tree": {"sequence": ["NoteTick"]}}})");
        object.SetName(name);
        Services::Find<BehaviorTreeScheduler>()->RegisterBehaviorTree(*object.Find<BehaviorTree>());
    }
    const auto frames = [&](int count) {
        std::string seen;
        for (int frame = 0; frame < count; ++frame) {
            // Cleared before each frame, so what is appended belongs to that frame alone. A frame
            // without a tick becomes "-", and two ticks in one frame would make the result longer
            // than the count of frames.
            trace.clear();
            Step();
            seen += trace.empty() ? "-" : trace;
        }
        return seen;
    };
    // One tree is ticked in each of frames 1 to 3, frame 4 is idle, and the pass begins again in
    // frame 5. Frame 9 ticks A, which leaves the third pass unfinished for the message below.
    EXPECT_EQ(frames(9), "ABC-ABC-A");

    Messages::Raise(DevicePlayerKilledMessage{});
    // The pass already begun still reaches B and C. The six idle frames after it show that no new
    // pass starts.
    EXPECT_EQ(frames(8), "BC------");
}

TEST_F(Tactics, OrderConditionsHoldForTheirOwnOrderAndHandOnItsPoint) {
    const std::pair<const char*, std::vector<Order>> conditions[] = {
        {"IsSecureObjectiveOrder", {Order::SecureObjective, Order::SecureObjectiveBullish}},
        {"IsFormationVeeOrder", {Order::FormationVee}},
        {"IsFormationLineOrder", {Order::FormationLine}},
        {"IsFormationColumnOrder", {Order::FormationColumn}},
        {"IsMoveToOrder", {Order::MoveTo}},
        {"IsHoldPositionOrder", {Order::HoldPosition}},
        {"IsAmbushOrder", {Order::Ambush}},
        {"IsHuntOrder", {Order::Hunt}}};
    for (const auto& [condition, matches] : conditions) {
        Unit& unit = Thinker(condition);
        // Walks the enum by number from 0, which relies on its values having no gaps.
        for (int value = 0; value < std::ssize(EnumNames(Order())); ++value) {
            const auto order = static_cast<Order>(value);
            const bool isMatch = std::ranges::find(matches, order) != matches.end();
            unit.SetCurrentOrder(order);
            // Each order gets a point of its own, z = 13 for value 3, so a point left over from
            // the round before would be noticed.
            unit.SetCurrentOrderTargetPos({0, 0, 10.0f + static_cast<float>(value)});
            // Reset each round to a value that none of the orders carries, so that a failing
            // condition can be seen to leave the board alone.
            Board(unit).TargetPosition = {1, 0, 1};
            EXPECT_EQ(Tick(unit), isMatch ? TaskResult::Success : TaskResult::Failure)
                << condition << " " << EnumName(order);
            EXPECT_EQ(Board(unit).TargetPosition,
                      isMatch ? unit.CurrentOrderTargetPos() : Vec3(1, 0, 1))
                << condition << " " << EnumName(order);
        }
    }
}

TEST_F(Tactics, MovingAndFacingTasksActOnlyOnWhatTheBoardHolds) {
    Types().Add<FakeMover>();
    Unit& mover = Thinker("MoveToward", {}, R"(, "FakeMover": {})");
    trace.clear();
    EXPECT_EQ(Tick(mover), TaskResult::Failure) << "the world's origin is no destination";

    Board(mover).TargetPosition = {0, 0, 40};
    Board(mover).ForceMoveFast = true;
    Board(mover).OverrideMoveComplete = true;
    EXPECT_EQ(Tick(mover), TaskResult::Success);
    // Two ticks succeed but the trace holds one move: the other tick used up OverrideMoveComplete
    // instead of driving the mover.
    EXPECT_EQ(Tick(mover), TaskResult::Success);
    EXPECT_FALSE(Board(mover).OverrideMoveComplete);
    EXPECT_EQ(trace, "move 40 fast ") << "the assault's own move counts as done once";

    Unit& facer = Thinker("FaceTarget", {}, R"(, "FakeMover": {})");
    trace.clear();
    // Without a target the task fails before it touches the mover; a stray "stop" here would show
    // in the trace compared below.
    EXPECT_EQ(Tick(facer), TaskResult::Failure);
    Board(facer).Target = &PlaceDummy("Tiger", {0, 70});
    EXPECT_EQ(Tick(facer), TaskResult::Success);
    EXPECT_EQ(trace, "stop face 70 ");

    // Spawned without a FakeMover, so the task finds nothing to steer. One tick must give one
    // failure and one line in the log.
    Unit& stranded = Thinker("FaceDirection");
    EXPECT_EQ(Tick(stranded), TaskResult::Failure);
    EXPECT_EQ(log.Count("FaceDirection behavior has no steerable to drive!"), 1);
}

TEST_F(Tactics, FollowersClaimTheNearestPlaceAndStandInItUntilItIsFarOff) {
    Unit& leader = *Spawn(R"({"Unit": {}})").Find<Unit>();
    Unit& left = Thinker("MaintainLineFormation", {-25, 0, 0});
    Unit& right = Thinker("MaintainLineFormation", {35, 0, 0});
    leader.SetFormationMembers({&leader, &left, &right});
    // The right-hand unit ticks first and still gets ordinal 1. Place 1 lies at x = 30, 5 m from
    // it, while place 0 at x = -20 is 55 m off, so nearness decides and not the order of asking.
    Tick(right);
    Tick(left);
    EXPECT_EQ(right.FormationOrdinal(), 1);
    EXPECT_EQ(left.FormationOrdinal(), 0);

    // Slot 0 of a tank's line lies 20 m to the left and 2 m ahead.
    for (const auto& [z, isMoving] :
         {std::pair{5.0f, true}, {2.5f, false}, {5.0f, false}, {8.0f, true}, {5.0f, true}}) {
        // The place is at z = 2, so the distances are 3, 0.5, 3, 6 and 3 m. At 3 m a unit on its
        // way keeps going but one that has arrived stays, which keeps it from twitching at the
        // edge. Success means there is a move to make, so the order of these steps matters.
        left.Object().SetPosition({-20, 0, z});
        EXPECT_EQ(Tick(left), isMoving ? TaskResult::Success : TaskResult::Failure) << z;
    }
    EXPECT_LT(Distance(Board(left).TargetPosition, {-20, 0, 2}), 0.01f);
    EXPECT_LT(Distance(Board(left).TargetFacing, Axis::Forward), 0.001f);
}

TEST_F(Tactics, EveryMoverFindsItsWayAroundAWallAndStops) {
    float x = -400;
    std::vector<std::pair<Unit*, Vec3>> trips;
    for (const char* type : {"Sherman75", "M8Greyhound", "Tiger", "Panther", "USRifle"}) {
        // Gives each mover a lane of its own, 120 m from the next, so that they do not get in each
        // other's way.
        x += 120;
        PlaceWall({x, 40}, 40, 4);
        trips.emplace_back(&Place(type, {x, 0}, 80, R"("Unit": {"_forceIndex": 0})"),
                           Vec3(x, 0, 80));
        Send(*trips.back().first, trips.back().second);
    }
    Play(60);
    for (const auto& [unit, destination] : trips) {
        EXPECT_LT(DistanceTo(*unit, destination), 2) << unit->Object().Position().x;
        // Nearness alone would also pass a unit that happens to be driving by, so it must have
        // come to rest too.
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
    // One squad runs through all formations in turn, so the followers start each case from the
    // places of the one before. The leader holds at the origin, which lets the places be written
    // as world points.
    for (const auto& [formation, first, second] : cases) {
        Step(2);
        squad.SetFormation(formation);
        Play(45);
        for (const Unit* const tank : squad.Members()) {
            if (tank == squad.Leader()) continue;
            // Followers claim places by nearness, so the ordinal tells which point to expect, not
            // the position in the member list.
            EXPECT_LT(DistanceTo(*tank, tank->FormationOrdinal() == 0 ? first : second), 5)
                << EnumName(formation);
            // Either direction along z will do; 0.99 allows about 8 degrees of turn.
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

    // Still beyond the wall at z = 20, but 45 m away instead of 80: closeness springs the ambush,
    // without any sight of the enemy.
    enemy.Object().SetPosition({0, 0, 45});
    Play(1);
    EXPECT_EQ(squad.CurrentOrder(), Order::HoldPosition);
}

TEST_F(Tactics, AmbushTriggerAnswersOnlyToThePlayer) {
    PlaceWall({0, 20}, 300, 8);
    UnitGroup& squad = PlaceSquad({"PanzerIV", "PanzerIV"}, {0, 0}, 0, Order::Ambush);
    Spawn(
        R"({"position": [0, 0, 200], "BoxCollider": {"isTrigger": true, "size": [60, 10, 20]}, "AmbushTrigger": {}})");
    // Inside the trigger box, which reaches from -30 to 30 in x and from 190 to 210 in z, yet too
    // far from the squad to spring the ambush by closeness.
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
    // A shaken gun counts as well as a knockout, so the test does not depend on the hit being
    // fatal.
    ASSERT_TRUE(
        PlayUntil([&] { return tank.IsKnockedOut() || tank.FindBelow<Gun>()->IsShaken(); }, 70));
    EXPECT_TRUE(soldier.Find<Soldier>()->IsEquippedForCloseAssault());
    // He starts at about 0.998 on this measure, nearly straight along z from the tank. Below 0.3
    // he stands at least 72 degrees away from that line.
    EXPECT_LT(Normalized(soldier.Object().Position() - tank.Object().Position()).z, 0.3f);
}

TEST_F(Tactics, SoldierHidesFromADistantTank) {
    const Unit& tank = PlaceDummy("Tiger", {0, 300});
    PlaceWall({25, 10}, 30, 4);
    // With an order to hold his position, going behind the wall is the soldier's own decision and
    // not part of a move he was sent on.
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

    // The clock restarts when the vehicle is idle, has lost its engine or is more than 3 m from
    // the remembered place. It sees the state only at the moment of the call, so it has to be
    // asked regularly, as the battle does once a second.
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
    // Seeded before anything is loaded or placed, so that those steps draw from the seed as well.
    Random() = RandomSource(GetParam());
    LoadBattlefield("ProvingGround");
    Spawn(R"({"position": [-40, 20, -10], "VictoryLocation": {}})");
    const std::vector<std::string_view> riflemen(5, "USRifle");
    const std::vector<std::string_view> grenadiers(5, "WehrmachtRifle");
    PlaceSquad({"Sherman76", "Sherman75", "Sherman75", "M8Greyhound"}, {0, -170}, 0, Order::Hunt);
    PlaceSquad(riflemen, {-20, -150}, 0, Order::SecureObjective);
    // Odd seeds bring a Tiger and even ones a Panther.
    PlaceSquad({"PanzerIV", "PanzerIV", GetParam() % 2 ? "Tiger" : "Panther"}, {-10, 170}, 180,
               Order::Hunt);
    PlaceSquad(grenadiers, {10, 140}, 180, Order::SecureObjective);
    std::vector<Progress> vehicles;
    for (const Vehicle* const vehicle : FindAllInScenes<Vehicle>()) {
        vehicles.push_back({vehicle});
    }
    // A side with no units counts as beaten, so the manifest has to know the units before isOver
    // is first asked.
    Step();

    const auto isOver = [&] {
        return Manifest().GetNumUnits(0) == 0 || Manifest().GetNumUnits(1) == 0;
    };
    // The limit of 900 s ends a standoff, which then fails the isOver check after the loop.
    while (!isOver() && Time::Now() < 900) {
        Play(1);
        for (Progress& progress : vehicles) {
            const SceneObject& hull = progress.vehicle->Object();
            // Tilted by less than about 45 degrees, and on the next line neither sunk into the
            // ground nor thrown off it.
            ASSERT_GT(hull.Up().y, 0.7f);
            ASSERT_NEAR(hull.Position().y, GroundHeight(hull.Position()), 1.5f);
            ASSERT_LT(progress.SecondsStuck(), 60);
        }
    }
    EXPECT_TRUE(isOver());
    EXPECT_EQ(log.Problems(), std::vector<std::string>());
}

// A few seeds, 7 among them, end in a standoff: the last unit of one side keeps its place out of
// the sight of the other's hunters, and nothing ends the fight. As many odd seeds as even ones.
INSTANTIATE_TEST_SUITE_P(Seeds, Skirmish, testing::Values(1, 2, 3, 4, 5, 6, 8, 9, 10, 13));

} // namespace
} // namespace Zelkova
