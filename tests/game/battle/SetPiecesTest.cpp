/*
 * Spawns support pieces and runs them through their course: an air raid, a barrage, a landing
 * boat, a carrier with a passenger and a shed that collapses. The tests load the battlefield
 * themselves, as the boat needs another one, and adjust the templates by overrides in the spawned
 * text. Where a piece goes through phases, they wait for the change of phase and then check what
 * must hold in it.
 */
#include "engine/animation/Animator.h"
#include "engine/behavior/BehaviorTree.h"
#include "engine/navigation/NavigationAgent.h"
#include "engine/navigation/NavigationObstacle.h"
#include "game/battle/support/AAGun.h"
#include "game/battle/support/Airplane.h"
#include "game/battle/support/Embarkable.h"
#include "game/battle/units/ISteerable.h"
#include "game/battle/weapons/Projectile.h"
#include "support/BattleTest.h"

namespace Zelkova {
namespace {

using namespace engine;

class SetPieces : public support::BattleTest {};

TEST_F(SetPieces, SortieDrawsFireClimbsAwayAndReturns) {
    LoadBattlefield();
    Place("ridden/Sherman75", {0, -300});
    Spawn(
        R"({"extends": "templates/support/AirSupport.json", "position": [0, 80, 0], "AirSupport": {"_numberOfRuns": 2}})");
    Spawn(R"({"extends": "templates/support/AntiAirGun.json", "position": [30, 0, 0]})");
    // Planes count as strafing while the manifest lists them; the test follows the raid by this
    // alone.
    const auto isStrafing = [&] { return !Manifest().Airplanes().empty(); };

    Play(10);
    EXPECT_EQ(FindInScenes<HollowProjectile>(), nullptr);
    ASSERT_TRUE(PlayUntil(isStrafing, 10));
    const SceneObject& leader = Manifest().Airplanes().front()->Object();
    // The player is at z = -300, so the leader starts more than 1100 m behind him.
    EXPECT_LT(leader.Position().z, -1400) << "it comes in over the player";
    Play(5);
    EXPECT_NE(FindInScenes<HollowProjectile>(), nullptr);

    ASSERT_TRUE(PlayUntil(std::not_fn(isStrafing), 30));
    // The leader is read after it has left the manifest: its object must outlast the run.
    EXPECT_GT(leader.Forward().y, 0.1f);
    EXPECT_LT(leader.Forward().x, -0.5f);
    EXPECT_TRUE(PlayUntil(isStrafing, 100));
    // The second run must be over before the next wait, which would otherwise succeed at once. Two
    // runs were ordered, so no third may come.
    Play(30);
    EXPECT_FALSE(PlayUntil(isStrafing, 120));
    EXPECT_EQ(log.Problems(), std::vector<std::string>());
}

TEST_F(SetPieces, BarrageFallsWithinItsVolumeAndNowhereWithoutOne) {
    LoadBattlefield();
    Place("ridden/Sherman75", {0, 0});
    Spawn(
        R"({"extends": "templates/support/Barrage.json", "BoxCollider": null, "with": {"delay": 0, "rounds": 1}})");
    Play(5);
    EXPECT_EQ(log.Count("Fire mission has no box collider or sphere collider!"), 1);
    EXPECT_FALSE(ScenarioState::ShotsFired());

    Spawn(
        R"({"extends": "templates/support/Barrage.json", "position": [100, 0, 0], "with": {"area": [20, 1, 20], "delay": 0, "rounds": 2.5}})");
    Play(20);
    // Two and a half rounds come to three shells. The barrage without a volume fired none, so all
    // the craters are from this one.
    EXPECT_EQ(Terrain::Active()->Splat().Changes().size(), 3u);
    // Spent shells may be inactive in their pool, so these are searched as well.
    for (const Projectile* const shell : FindAllInScenes<Projectile>(Inactive::Include)) {
        EXPECT_TRUE(Bounds::Around({100, 0, 0}, {20, 1, 20}).Contains(shell->Object().Position()));
    }
}

TEST_F(SetPieces, BoatGroundsAndLetsItsPassengersGo) {
    LoadBattlefield("ProvingGround");
    Spawn(R"({"position": [0, 17.5, 0], "ScenarioState": {"_waterPlane": "."}})");
    SceneObject& boat = Spawn(
        R"({"extends": "templates/support/LandingBoat.json", "position": [90, 17.15, 5], "rotation": [0, -90, 0]})");
    // One metre ahead of the boat, which heads toward -X. The offset must be the same when it has
    // landed.
    Unit& passenger = PlaceDummy("USRifle", {89, 5});
    Unit& lost = PlaceDummy("USRifle", {91, 5});
    boat.Find<Embarkable>()->Embark(passenger);
    boat.Find<Embarkable>()->Embark(lost);
    // A passenger destroyed aboard must not hinder the landing or the release of the others.
    Destroy(lost.Object());

    ASSERT_TRUE(PlayUntil([&] { return boat.Find<Animator>()->StateName() == "Open"; }, 60));
    // The ramp opens where the water, at 17.5, is about 0.4 deep.
    EXPECT_NEAR(17.5f - GroundHeight(boat.Position()), 0.4f, 0.05f);
    EXPECT_NEAR(passenger.Object().Position().x, boat.Position().x - 1, 0.01);
    Play(6.2f);
    // With the obstacle gone the passenger can find a way out of the boat and walk to x = 10.
    EXPECT_EQ(boat.FindBelow<NavigationObstacle>(), nullptr);

    passenger.Find<ISteerable>()->MoveTo(OnGround({10, 0, 5}));
    Play(30);
    EXPECT_NEAR(passenger.Object().Position().x, 10, 0.5);
}

TEST_F(SetPieces, APassengerNeitherThinksNorWalksUntilHeIsLetGo) {
    LoadBattlefield();
    SceneObject& carrier = Spawn(R"({"Embarkable": {}})");
    // Placed as a thinking unit and given half a second, so that there is something for boarding
    // to switch off.
    Unit& passenger = Place("USRifle", {2, 0});
    Play(0.5f);
    Embarkable& hold = *carrier.Find<Embarkable>();
    hold.Embark(passenger);
    const auto& tree = *passenger.FindBelow<BehaviorTree>();
    EXPECT_FALSE(tree.IsEnabled());
    EXPECT_TRUE(hold.IsCarrying(passenger));

    carrier.SetPosition(OnGround({30, 0, 40}));
    Play(3);
    EXPECT_FALSE(passenger.Find<NavigationAgent>()->IsEnabled());
    // He boarded 2 m from the carrier and keeps that distance though it has jumped across the
    // field.
    EXPECT_NEAR(Distance(passenger.Object().Position(), carrier.Position()), 2, 0.01);

    hold.DisembarkAll();
    EXPECT_EQ(hold.CarriedCount(), 0u);
    // Both are back at once: no frame runs between the release and these checks.
    EXPECT_TRUE(tree.IsEnabled());
    EXPECT_TRUE(passenger.Find<NavigationAgent>()->IsEnabled());
}

TEST_F(SetPieces, OnlyAVehicleBringsDownASoftBuilding) {
    LoadBattlefield();
    const SceneObject& shed = Spawn(R"({"extends": "templates/support/SoftBuilding.json"})");
    PlaceDummy("USRifle", {0, 0});
    Play(0.5f);
    // The man stands inside the shed for half a second and must leave it whole, so mere contact is
    // not enough.
    EXPECT_TRUE(shed.FindChild("Intact")->IsActiveSelf());

    PlaceDummy("M8Greyhound", {0, 3});
    Play(0.5f);
    EXPECT_FALSE(shed.FindChild("Intact")->IsActiveSelf());
    EXPECT_TRUE(shed.FindChild("Collapsed")->IsActiveSelf());
}

} // namespace
} // namespace Zelkova
