/*
 * Feeds network messages to units that another client owns, and checks that they follow these and
 * decide nothing themselves; other tests check what an owner sends. A message is serialized and
 * handed to the NetworkManager as a relayed event, so it takes the whole path of decoding and
 * dispatch. It finds its unit by entity id, and within that a gun or component by a second id.
 * What is sent is read from the shared instance of the message's class, which keeps its values
 * from one send to the next.
 */
#include "game/battle/units/Soldier.h"
#include "game/battle/vehicles/Engine.h"
#include "game/battle/vehicles/Turret.h"
#include "game/battle/vehicles/Vehicle.h"
#include "game/battle/weapons/Gun.h"
#include "game/battle/weapons/Projectile.h"
#include "game/net/NetworkManager.h"
#include "game/net/sync/DeadReckoner.h"
#include "game/net/sync/NetworkEntity.h"
#include "game/net/wire/PeerLog.h"
#include "support/BattleTest.h"

namespace Zelkova {
namespace {

using namespace engine;

class RemoteCopies : public support::BattleTest {
protected:
    static constexpr std::uint8_t CopyId = 7;
    // The main gun's component id within the unit. Shots and impacts carry it beside the entity
    // id.
    static constexpr std::uint8_t MainGunId = 1;

    RemoteCopies() {
        // Set before anything is loaded or placed, so that the units start in multiplayer mode.
        ScenarioState::SetGameMode(GameMode::Multiplayer);
        LoadBattlefield();
    }

    // Unit, vehicle and turret each hold their own mark of ownership, so all three are cleared;
    // infantry lacks the last two. The copies share one id and one place, so a test that sends
    // messages should place a single copy.
    Unit& PlaceCopy(std::string_view type) {
        Unit& unit = Place(type, {0, 0});
        unit.SetIsOwnedByLocalClient(false);
        if (auto* const vehicle = unit.Find<Vehicle>()) vehicle->SetIsOwnedByLocalClient(false);
        if (auto* const turret = unit.FindBelow<Turret>()) turret->SetIsOwnedByLocalClient(false);
        unit.Object().Add<NetworkEntity>().SetNetworkId(CopyId);
        unit.Object().Add<DeadReckoner>();
        Step(3);
        return unit;
    }

    // Writes the entity id into the message, replacing what the caller set there. Another id than
    // the default addresses a unit that is not there.
    static void Receive(EntityNetworkMessage& message, std::uint8_t entityId = CopyId) {
        message.EntityNetworkId = entityId;
        NetworkManager::Instance().HandleRelayEvent(message.MessageId(), message.Serialize(), 2);
    }

    /// Returns the projectile that replays the shot.
    static Projectile& ReceiveShot(std::uint8_t projectileId) {
        ShootNetworkMessage shot;
        shot.GunId = MainGunId;
        shot.MuzzlePosition = {0, 2, 5};
        shot.Direction = Axis::Forward;
        shot.ProjectileId = projectileId;
        Receive(shot);
        // Takes the projectile found in the scenes, so it relies on there being no other in
        // flight.
        return *FindInScenes<Projectile>();
    }

    static void ReceiveImpact(std::uint8_t projectileId) {
        ImpactNetworkMessage impact;
        impact.GunId = MainGunId;
        impact.ImpactType = ImpactType{200};
        impact.ProjectileId = projectileId;
        Receive(impact);
    }
};

TEST_F(RemoteCopies, CarryOnFromTheLastPose) {
    const Unit& tank = PlaceCopy("Tiger");
    VehicleDeadReckonNetworkMessage pose;
    pose.Position = {10, 0, 20};
    pose.Velocity = {0, 0, 5};
    pose.AngularVelocity = {0, 10, 0};
    pose.TurretAngle = -40;
    pose.TurretAngularVelocity = 5;
    Receive(pose);
    Play(2);
    // Two seconds at 5 m/s carry z from 20 to 30, 10 degrees a second bring the heading to 20, and
    // the turret goes from -40 to -30. The velocity holds in the world: the turning hull does not
    // bend the path.
    EXPECT_LT(Distance(tank.Object().Position(), {10, 0, 30}), 0.1f);
    EXPECT_NEAR(tank.Object().Euler().y, 20, 0.1);
    EXPECT_NEAR(tank.FindBelow<Turret>()->TurretAngle(), -30, 0.1);
}

TEST_F(RemoteCopies, TakeDamageRepairsAndDeathFromMessages) {
    const Unit& tank = PlaceCopy("Tiger");
    const Engine& engine = *tank.FindBelow<Engine>();
    VehicleComponentDamagedNetworkMessage damaged;
    damaged.ComponentNetworkId = engine.NetworkId();
    // No entity has this id, so the engine must stay whole although the component id is right.
    Receive(damaged, CopyId + 1);
    EXPECT_TRUE(engine.IsAlive());
    Receive(damaged);
    EXPECT_FALSE(engine.IsAlive());

    VehicleComponentRepairedNetworkMessage repaired;
    repaired.ComponentNetworkId = engine.NetworkId();
    Receive(repaired);
    EXPECT_TRUE(engine.IsAlive());

    KilledNetworkMessage killed;
    Receive(killed);
    Play(1);
    EXPECT_TRUE(tank.IsKnockedOut());
    // Checked before the next message, which is meant to cause a complaint.
    EXPECT_EQ(log.Problems(), std::vector<std::string>());

    ShootNetworkMessage shot;
    // An id that exists but belongs to an engine: the shot must be reported, not replayed from the
    // wrong part.
    shot.GunId = engine.NetworkId();
    Receive(shot);
    EXPECT_TRUE(log.Contains("found a Engine instead"));
}

TEST_F(RemoteCopies, ReplayedShotHarmsNobodyAndEndsOnlyByItsOwnImpact) {
    PlaceCopy("Tiger");
    const Unit& bystander = PlaceDummy("Sherman75", {0, 50});
    Projectile& first = ReceiveShot(1);
    // Long enough for the shell, fired along +Z, to pass the tank 50 m ahead.
    Play(11);
    EXPECT_FALSE(bystander.IsKnockedOut() || bystander.FindBelow<Engine>()->IsShaken());

    // The pool hands out the same object again, so the projectile id alone tells the late impact
    // of shot 1 from that of shot 2.
    ASSERT_EQ(&ReceiveShot(2), &first);
    ReceiveImpact(1);
    EXPECT_TRUE(first.IsInFlight());
    ReceiveImpact(2);
    Step(2);
    EXPECT_FALSE(first.IsInFlight());
}

// A send fills the shared instance of its class, also with nobody to receive it.
TEST_F(RemoteCopies, AreToldOfTheOwnersMotionAndShots) {
    using NetworkMessageRegistry::GetNetworkMessage;
    SceneObject& walker =
        Spawn(R"({"position": [1, 0, 0], "rotation": [0, 179, 0], "HumanDeadReckonSender": {}})");
    walker.Add<NetworkEntity>().SetNetworkId(3);
    Play(0.3f);
    // A reference to the shared instance, so the later sends show through it without another
    // look-up.
    const auto& pose = GetNetworkMessage<HumanDeadReckonNetworkMessage>();
    EXPECT_EQ(pose.EntityNetworkId, 3);
    EXPECT_EQ(pose.Velocity, Vec3());

    walker.SetPose({2, 0, 0}, FromEuler(0, -179, 0));
    Play(0.2f);
    // One metre and 2 degrees in 0.2 seconds make 5 and 10 a second. The heading passes from 179
    // to -179; plain subtraction would give -358 degrees and a wild spin the other way.
    EXPECT_NEAR(pose.Velocity.x, 5, 0.5);
    EXPECT_NEAR(pose.AngularVelocity.y, 10, 1);

    Unit& tank = PlaceDummy("Tiger", {0, 0});
    tank.Object().Add<NetworkEntity>().SetNetworkId(4);
    PlaceDummy("USRifle", {0, 50}).Object().Add<NetworkEntity>().SetNetworkId(5);
    Step(3);
    tank.FindBelow<Gun>()->Shoot({0, 1, 50}, 0);
    Play(0.5f);
    EXPECT_EQ(GetNetworkMessage<ShootNetworkMessage>().EntityNetworkId, 4);
    // The shooter reports where the shell struck, but the death is sent in the victim's name.
    EXPECT_EQ(GetNetworkMessage<ImpactNetworkMessage>().EntityNetworkId, 4);
    EXPECT_EQ(GetNetworkMessage<ImpactNetworkMessage>().ImpactType, ImpactType::Flesh);
    EXPECT_EQ(GetNetworkMessage<KilledNetworkMessage>().EntityNetworkId, 5);
}

TEST_F(RemoteCopies, HearNothingFromAGunsCrewInTheNameOfTheGun) {
    auto& equipped =
        NetworkMessageRegistry::GetNetworkMessage<IsEquippedForCloseAssaultNetworkMessage>();
    // The shared instance may still hold the id of an earlier send, so it is cleared to make a new
    // one visible.
    equipped.EntityNetworkId = 0;
    PlaceDummy("PAK40", {0, 0}).Object().Add<NetworkEntity>().SetNetworkId(3);
    Step(3);
    EXPECT_EQ(equipped.EntityNetworkId, 0);

    // A rifle unit with its own entity does send the message, which shows that the silence of the
    // gun's crew was no accident.
    PlaceDummy("WehrmachtRifle", {0, 50}).Object().Add<NetworkEntity>().SetNetworkId(4);
    Step(3);
    EXPECT_EQ(equipped.EntityNetworkId, 4);
}

TEST_F(RemoteCopies, CountWhatTheyCannotFollowRatherThanLogEachTime) {
    constexpr int Count = 500;
    PlaceCopy("Tiger");
    ShootNetworkMessage shot;
    shot.GunId = 99;
    VehicleComponentDamagedNetworkMessage damage;
    damage.ComponentNetworkId = 99;
    IsAimingNetworkMessage aiming;
    const std::size_t before = log.Lines().size();
    for (int i = 0; i < Count; ++i) {
        Receive(shot);
        Receive(damage);
        Receive(aiming);
    }
    // Shots and damage both name a component that does not exist and count as one complaint;
    // aiming without a soldier is the other. Each is logged LoggedRepeats times and then only
    // counted.
    EXPECT_EQ(log.Lines().size() - before, 2 * PeerLog::LoggedRepeats);

    // Disconnecting writes one closing line for each complaint. If LoggedRepeats were 10, they
    // would report 990 and 490 more.
    NetworkManager::Instance().Disconnect();
    EXPECT_EQ(log.Lines().size() - before, 2 * PeerLog::LoggedRepeats + 2);
    EXPECT_EQ(log.Count(fmt::format("{} more like this came from the other client: Received "
                                    "message for non existent … id",
                                    2 * Count - PeerLog::LoggedRepeats)),
              1);
    EXPECT_EQ(log.Count(fmt::format("{} more like this came from the other client: Received "
                                    "IsAiming message for entity without soldier",
                                    Count - PeerLog::LoggedRepeats)),
              1);
}

TEST_F(RemoteCopies, DecideNothingThemselves) {
    // An enemy within 60 m, to tempt a gun, a tank and a rifle unit that would fire if they
    // thought for themselves.
    PlaceDummy("USRifle", {0, 60});
    for (const char* type : {"PAK40", "Tiger", "WehrmachtRifle"}) {
        PlaceCopy(type);
    }
    Play(20);
    EXPECT_FALSE(ScenarioState::ShotsFired());
}

} // namespace
} // namespace Zelkova
