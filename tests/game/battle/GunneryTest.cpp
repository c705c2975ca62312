/*
 * Fires shells and gives orders to gun crews on a loaded battlefield, then checks armour, flight,
 * loading, aiming, blast and repair. Tests of shells alone launch them from a pool without a gun
 * or a shooter; the others command a gun, a loader, a gunner or the player's crew and let time
 * run. Outcomes are read from the parts' state, from the log, or from ScenarioState, which tells
 * whether shots were fired but not by whom.
 */
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "game/battle/units/Building.h"
#include "game/battle/units/Soldier.h"
#include "game/battle/vehicles/Armor.h"
#include "game/battle/vehicles/Commander.h"
#include "game/battle/vehicles/Engine.h"
#include "game/battle/vehicles/Gunner.h"
#include "game/battle/vehicles/Loader.h"
#include "game/battle/vehicles/Turret.h"
#include "game/battle/vehicles/Vehicle.h"
#include "game/battle/weapons/AutonomousGun.h"
#include "game/battle/weapons/Gun.h"
#include "game/battle/weapons/GunCarriage.h"
#include "game/battle/weapons/Projectile.h"
#include "game/shell/Messages.h"
#include "game/shell/utilities/ObjectInstancePool.h"
#include "support/BattleTest.h"

namespace Zelkova {
namespace {

using namespace engine;

class Gunnery : public support::BattleTest {
protected:
    Gunnery() { LoadBattlefield(); }

    // Takes a shell from its template's pool and poses it before it is shot, since the pose gives
    // its course. The two points must differ, or there is no direction to look along. The shell
    // belongs to the pool, so a later launch may hand out the same object.
    static Projectile& Launch(const std::string& shell, Vec3 from, Vec3 to) {
        auto& pool = ObjectInstancePool::GetPool(
            Assets::Load<Template>("templates/shells/" + shell + ".json"));
        auto& projectile = *pool.Get().Find<Projectile>();
        projectile.Object().SetPose(from, LookRotation(to - from));
        projectile.SetIsDebug(true);
        projectile.Shoot(nullptr, pool);
        return projectile;
    }

    // Raises the message for a picked enemy directly, so the test needs neither pointer nor
    // camera.
    static void Pick(Unit& enemy) {
        Messages::Raise(SelectedMessage{enemy.Object().Position(), &enemy.Object(),
                                        OverObjectDisposition::Enemy});
    }
};

TEST_F(Gunnery, ThicknessFollowsFaceAndAngle) {
    // The arguments are the struck face's normal and the shell's direction, both in the world.
    // Turned by 90 degrees, the armour has its front toward +X, its rear toward -X and its sides
    // along Z, so the face must be found in the armour's own space.
    const Armor& armor =
        *Spawn(R"({"rotation": [0, 90, 0], "Armor": {"_effectiveThicknessFront": 80,
        "_effectiveThicknessSides": 40, "_effectiveThicknessRear": 30, "_effectiveThicknessTop": 10}})")
             .Find<Armor>();
    EXPECT_NEAR(armor.ComputeEffectiveThickness(Axis::Right, -Axis::Right), 80, 0.01);
    EXPECT_NEAR(armor.ComputeEffectiveThickness(-Axis::Right, Axis::Right), 30, 0.01);
    EXPECT_NEAR(armor.ComputeEffectiveThickness(Axis::Up, -Axis::Up), 10, 0.01);
    // A side plate of 40 struck 60 degrees off its normal: 40 / cos 60 = 80.
    EXPECT_NEAR(
        armor.ComputeEffectiveThickness(Axis::Forward, FromEuler(0, 60, 0) * -Axis::Forward), 80,
        0.01);
    // This direction climbs by one degree, away from the top face, so it can never go through it.
    EXPECT_EQ(armor.ComputeEffectiveThickness(Axis::Up, FromEuler(-1, 0, 0) * Axis::Forward),
              Infinity);
}

TEST_F(Gunnery, ShermanMustFlankTheHeavyTanks) {
    const struct {
        const char* shell;
        const char* target;
        // Shots come from -Z, so a target at 180 shows its front and one at 90 its side.
        float targetYaw;
        float range;
        bool penetrates;
    } cases[] = {{"Ap75", "Tiger", 180, 50, false},    {"Ap75", "Tiger", 90, 300, true},
                 {"Ap75", "Panther", 180, 50, false},  {"Ap75", "Panther", 90, 450, true},
                 {"Ap75", "PanzerIV", 180, 300, true}, {"Ap76", "Tiger", 180, 20, false},
                 {"Ap76", "Tiger", 180, 400, false},   {"Ap76", "Tiger", 90, 400, true},
                 {"Ap76", "Panther", 180, 20, false},  {"Ap88", "Sherman76", 180, 450, true},
                 {"Ap37", "PanzerIV", 180, 50, false}, {"Ap37", "PanzerIV", 90, 200, true}};
    float x = 0;
    for (const auto& shot : cases) {
        SCOPED_TRACE(fmt::format("{} at {} from {} m", shot.shell, shot.target, shot.range));
        const Unit& target = PlaceDummy(shot.target, {x += 30, 0}, shot.targetYaw);
        Play(0.5f);
        // The log keeps the lines of earlier cases, so a case is judged by what it adds to these
        // counts.
        const int penetrations = log.Count("Penetrate!");
        const int ricochets = log.Count("Pawwhhing!");
        Launch(shot.shell, {x, 1.3f, -shot.range}, target.AimCenter().Position());
        Play(1);
        // One of the two lines must appear and the other must not, so a shell that misses fails
        // the case whatever was expected.
        EXPECT_EQ(log.Count("Penetrate!") > penetrations, shot.penetrates);
        EXPECT_EQ(log.Count("Pawwhhing!") > ricochets, !shot.penetrates);
    }
}

TEST_F(Gunnery, GlancingShotFliesOnAtOnceSlowerAndBlunter) {
    // All four faces are equally thick, so the outcome does not hang on which one is struck. The
    // plate is 0.2 deep around z = 15, which puts its near face at 14.9.
    Spawn(R"({"layer": 9, "position": [0, 2, 15], "BoxCollider": {"size": [6, 6, 0.2]},
        "Armor": {"_effectiveThicknessFront": 500, "_effectiveThicknessSides": 500,
        "_effectiveThicknessRear": 500, "_effectiveThicknessTop": 500}})");
    Step();
    const Projectile& shell = Launch("Ap75", {0, 2, 0}, {0, 2, 15});
    Step();
    const Vec3 before = shell.Object().Position();
    // The shell started at z = 0 and flies straight along Z, so its position is also the length of
    // one frame's flight.
    const float stride = before.z;
    const float penetration = shell.Penetration();
    // Had the first frame reached the plate, the values kept above would already be those after
    // the ricochet and the comparisons below would mean nothing.
    ASSERT_LT(stride, 14.9f) << "the plate is struck in the second frame";

    Step();
    ASSERT_EQ(log.Count("Pawwhhing!"), 1);
    const float glance = Distance(shell.Object().Position(), before);
    EXPECT_NEAR(glance, 0.7f * stride, 0.01f) << "it turns and goes on in the same frame";
    EXPECT_LT(shell.Object().Position().z, 14.9f) << "back the way it came, not through the plate";
    // The ricochet leaves a quarter of the penetration, and flight costs 0.016 a metre. From 100,
    // with 10 m flown after it, 25 - 0.16 = 24.84 would remain.
    EXPECT_NEAR(shell.Penetration(), 0.25f * penetration - 0.016f * glance, 0.01f);
}

TEST_F(Gunnery, BarrelTakesTheShortWayWithinItsArcAndSinksAfterTheShot) {
    const SceneObject& turret = Spawn(R"({"position": [0, 2, 0], "Turret": {}, "children": {
        "Gun": {"Gun": {"_projectileTemplate": "templates/shells/Ap75.json"}}}})");
    Gun& gun = *turret.FindBelow<Gun>();
    Step();
    // Local angles read from 0 to 360 and a positive pitch points down, so a barrel raised by 3
    // degrees reads 357.
    const auto pitch = [&] { return gun.Object().LocalEuler().x; };

    // The point lies some 84 degrees up, far beyond the arc. After five seconds at 3 degrees a
    // second the barrel would stand at 15, but it must stop at 10.
    gun.ElevateTo({0, 1000, 100});
    Play(1);
    EXPECT_NEAR(pitch(), 357, 0.1) << "3 degrees a second";
    Play(4);
    EXPECT_NEAR(pitch(), 350, 0.11) << "raised no more than 10 degrees";

    // From 350 to 5 is 15 degrees through level, just five seconds' work. The other way round
    // would be 345 degrees.
    gun.ElevateTo(Vec3{0, 2, 0} + FromEuler(5, 0, 0) * Axis::Forward * 100.0f);
    Play(5);
    EXPECT_NEAR(pitch(), 5, 0.11) << "lowered through level";

    gun.Shoot({0, 2, 100}, 1);
    Play(1);
    EXPECT_NEAR(pitch(), 2, 0.11) << "sinking back to level";
    Play(2);
    // Compared as a difference of angles, since a barrel a hair above level reads almost 360.
    EXPECT_NEAR(DeltaAngle(pitch(), 0), 0, 0.11);
}

TEST_F(Gunnery, LoaderFinishesWhatHeStartedAndChangesRoundsOnlyForAnotherKind) {
    const Unit& tank = PlaceDummy("Sherman75", {0, 0});
    Loader& loader = *tank.FindBelow<Loader>();
    const Gun& gun = *tank.FindBelow<Gun>();
    Step(2);
    ASSERT_EQ(gun.LoadedMunition(), MunitionType::Ap);
    // An AI loader takes 0.8 to 1.2 times the gun's load time.
    const float load = gun.LoadTime();

    loader.LoadMunition(MunitionType::He);
    Play(0.75f * load);
    // At 0.75 of the load time even the quickest loader, at 0.8, is not done. The next wait brings
    // the total to 1.25, past the slowest at 1.2; had the repeated order begun the work anew, only
    // 0.5 would have gone by.
    loader.LoadMunition(MunitionType::He);
    EXPECT_EQ(gun.LoadedMunition(), MunitionType::Ap) << "the round in the breech stays ready";
    Play(0.5f * load);
    EXPECT_EQ(gun.LoadedMunition(), MunitionType::He) << "not started afresh";

    loader.LoadMunition(MunitionType::Ap);
    Play(0.75f * load);
    EXPECT_EQ(gun.LoadedMunition(), MunitionType::He);
    // He falls at 0.75 of the load time. The wait after it makes 1.35, enough for any loader still
    // at work, so a round that has not changed shows that the work stopped with him.
    loader.TakeDamage(0);
    Play(0.6f * load);
    EXPECT_EQ(gun.LoadedMunition(), MunitionType::He) << "he fell before he was done";
}

TEST_F(Gunnery, BlastSparesThoseBehindAWallAndCratersTheGroundNearThePlayer) {
    Place("ridden/Sherman75", {0, -150}, 180);
    Unit& exposed = PlaceDummy("USRifle", {0, -2});
    Unit& sheltered = PlaceDummy("USRifle", {0, 2.5f});
    PlaceWall({0, 1.2f}, 6, 3);
    Step(2);

    // This burst is about 540 m from the player at z = -150, too far off to mark the ground.
    Launch("Artillery", {300, 20, 300}, {300, 0, 300});
    Play(1);
    EXPECT_TRUE(Terrain::Active()->Splat().Changes().empty());

    // This one is 150 m from the player and leaves its crater. The men are 2 and 2.5 m from the
    // burst, nearly the same, so it is the wall at 1.2 that makes the difference.
    Launch("Artillery", {0, 20, 0}, {0, 0, 0});
    Play(1);
    EXPECT_TRUE(exposed.IsKnockedOut());
    EXPECT_FALSE(sheltered.IsKnockedOut());
    EXPECT_EQ(Terrain::Active()->Splat().Changes().size(), 1u);
}

TEST_F(Gunnery, PlayersPickIsCalledOutLoadedForAndFiredAtThroughFriends) {
    // Without spread the shot goes where it is aimed, and without the coaxial machine gun the kill
    // has to come from the main gun.
    Unit& player = Place(
        "ridden/Sherman75", {0, 0}, 0,
        R"("children": {"Turret/Gun": {"Gun": {"_spread": 0}}, "Turret/Gun/CoaxMuzzle/MachineGun": null})");
    // The friend stands halfway along the line of fire.
    Unit& shield = PlaceDummy("Sherman75", {50, 0});
    Unit& enemy = PlaceDummy("WehrmachtRifle", {100, 0});
    Play(1);

    Pick(enemy);
    Step();
    EXPECT_EQ(player.FindBelow<Gunner>()->EngagedTarget(), nullptr)
        << "the order is still being spoken";
    ASSERT_TRUE(PlayUntil([&] { return enemy.IsKnockedOut(); }, 15));
    EXPECT_NEAR(player.FindBelow<Turret>()->TurretAngle(), 90, 1);
    // A gun that is not shaken shows that the shell passed through the friend without effect.
    EXPECT_FALSE(shield.FindBelow<Gun>()->IsShaken());

    const Gun& gun = *player.FindBelow<Gun>();
    // The shot has emptied the breech. One load time later it must hold He, the round for the
    // riflemen who were picked.
    EXPECT_EQ(gun.LoadedMunition(), MunitionType::None);
    Play(gun.LoadTime());
    EXPECT_EQ(gun.LoadedMunition(), MunitionType::He);

    Messages::Raise(CenterTurretMessage{});
    Play(5);
    EXPECT_NEAR(player.FindBelow<Turret>()->TurretAngle(), 0, 0.2);
}

TEST_F(Gunnery, GunnerRefusesWhatIsOutOfRangeAndLosesWhatIsHidden) {
    Gunner& gunner = *PlaceDummy("Sherman75", {0, -300}).FindBelow<Gunner>();
    Unit& far = PlaceDummy("Tiger", {0, 400});
    Unit& hidden = PlaceDummy("Tiger", {0, 0});
    SceneObject& wall = PlaceWall({0, -10}, 10, 1.8f);
    Step(2);

    // The target is 700 m away and is turned down at once: no frame runs before the check.
    gunner.EngageTarget(&far);
    EXPECT_EQ(gunner.EngagedTarget(), nullptr);
    EXPECT_TRUE(gunner.HasLineOfFire(hidden)) << "its turret shows";

    // Five times as tall, the wall covers the turret too. The gunner must then give the target up
    // within five seconds and without a shot.
    wall.SetLocalScale({1, 5, 1});
    gunner.EngageTarget(&hidden);
    Play(5);
    EXPECT_EQ(gunner.EngagedTarget(), nullptr);
    EXPECT_FALSE(ScenarioState::ShotsFired());
}

TEST_F(Gunnery, AHouseIsShelledOnTheWallThatFacesTheGun) {
    // Without spread, a shell sent over the roof would fly on.
    Gunner& gunner = *PlaceDummy("Sherman75", {0, 0}, 0,
                                 R"("children": {"Turret/Gun": {"Gun": {"_spread": 0}}})")
                          .FindBelow<Gunner>();
    const Vec3 at = OnGround(FromGround({20, 150}));
    SceneObject& house = Spawn(fmt::format(
        R"({{"extends": "templates/scenery/Cottage.json", "position": [{}, {}, {}], "rotation": [0, 30, 0]}})",
        at.x, at.y, at.z));
    Building& building = *house.Find<Building>();
    Step(2);

    gunner.EngageTarget(&building);
    ASSERT_TRUE(PlayUntil(ScenarioState::ShotsFired, 15));
    const Projectile& shell = *FindInScenes<Projectile>();
    ASSERT_TRUE(PlayUntil([&] { return !shell.IsInFlight(); }, 2));
    // The house stands turned by 30 degrees, so the burst is brought into its own space, where the
    // walls are an upright box.
    const Vec3 burst = house.PointToLocal(shell.Object().Position());
    const Bounds walls = house.Find<BoxCollider>()->LocalBounds();
    // The box is widened by 0.5 in all, a quarter of a metre on each side, as the shell may stop
    // just short of the wall.
    EXPECT_TRUE(Bounds::Around(walls.Center(), walls.Size() + Vec3(0.5f)).Contains(burst))
        << burst.x << " " << burst.y << " " << burst.z;

    // Another building before it is no part of it.
    PlaceWall({20, 140}, 20, 12);
    EXPECT_FALSE(gunner.HasLineOfFire(building));
}

TEST_F(Gunnery, ClockDirections) {
    // Sectors are 30 degrees wide and count clockwise from 0: 46 lies in sector 1, and -5, which
    // is 355, in sector 11. A bearing on an edge goes to the sector nearer to straight ahead, so
    // 30 gives 0, 90 gives 2 and -90 gives 9.
    const Commander& commander = *Spawn(R"({"Commander": {}})").Find<Commander>();
    for (const auto& [bearing, index] : {std::pair{0.0f, 0},
                                         {30, 0},
                                         {46, 1},
                                         {90, 2},
                                         {170, 5},
                                         {-170, 6},
                                         {-90, 9},
                                         {-30, 11},
                                         {-5, 11}}) {
        EXPECT_EQ(commander.ComputeClockDirection(FromEuler(0, bearing, 0) * Axis::Forward), index)
            << bearing;
    }
}

TEST_F(Gunnery, OnlyThePlayersPartsAreRepairedAndEnginesFadeAtHisDeath) {
    Unit& player = Place("ridden/Sherman75", {0, 0});
    Engine& own = *player.FindBelow<Engine>();
    Engine& other = *PlaceDummy("Sherman75", {20, 0}).FindBelow<Engine>();
    // Never damaged, so its silence at the end can come only from the commander's death.
    const Engine& running = *PlaceDummy("Sherman75", {40, 0}).FindBelow<Engine>();
    Step(2);
    own.TakeDamage(0);
    other.TakeDamage(0);
    Play(9.9f);
    EXPECT_FALSE(own.IsAlive());
    // Together 30.1 seconds since the damage. The player's engine must be back by then and the
    // other tank's must not.
    Play(20.2f);
    EXPECT_TRUE(own.IsAlive());
    EXPECT_TRUE(own.Find<AudioSource>()->IsPlaying());
    EXPECT_FALSE(other.IsAlive());

    player.FindBelow<Commander>()->TakeDamage(0);
    // Longer than the engine needed, so the commander would be back too if men were restored as
    // parts are.
    Play(31);
    EXPECT_FALSE(player.FindBelow<Commander>()->IsAlive());
    EXPECT_FALSE(running.Find<AudioSource>()->IsPlaying());
}

TEST_F(Gunnery, MachineGunTakesOnlyInfantryWithinItsArcAndRange) {
    const Unit& tank = PlaceDummy("Sherman75", {0, 0});
    // Each of these breaks one condition: the tank is near and ahead but no infantry, the second
    // is 45 degrees off the bow, and the third is ahead but 240 m away.
    PlaceDummy("Tiger", {0, 60});
    PlaceDummy("WehrmachtRifle", {60, 60});
    PlaceDummy("WehrmachtRifle", {-3, 240});
    Step(2);
    tank.FindBelow<AutonomousGun>()->SetEnabled(true);
    Play(15);
    EXPECT_FALSE(ScenarioState::ShotsFired()) << "a tank, a man off to the side and one too far";

    // Almost straight ahead and 150 m away, this man meets all the conditions. He also proves that
    // the silence before was not that of a gun unable to fire.
    PlaceDummy("WehrmachtRifle", {3, 150});
    EXPECT_TRUE(PlayUntil(ScenarioState::ShotsFired, 10));
}

TEST_F(Gunnery, TowedGunTurnsAboutBeforeItFiresAndFallsWithItsLastMan) {
    Unit& gun = Place("PAK40", {0, 0});
    PlaceDummy("Sherman75", {0, -200});
    ASSERT_TRUE(PlayUntil(ScenarioState::ShotsFired, 30));
    // The gun began facing +Z with its enemy behind it. At the first shot it must be within about
    // 8 degrees of having turned right round.
    EXPECT_LT(gun.Object().Forward().z, -0.99f);

    for (Soldier* const crewman : gun.FindAllBelow<Soldier>()) {
        // Checked before each man falls, so the gun must still stand when a single man is left.
        EXPECT_FALSE(gun.IsKnockedOut());
        crewman->SetIsAlive(false);
    }
    EXPECT_TRUE(gun.IsKnockedOut());
    EXPECT_EQ(Manifest().GetNumUnits(1), 0);
}

} // namespace
} // namespace Zelkova
