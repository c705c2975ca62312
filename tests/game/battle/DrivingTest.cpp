/*
 * Drives tanks on a loaded battlefield and checks the wheel torques, the turret's traverse and the
 * driver's choice between backing up and turning round. The fixture's tank has its Driver off
 * unless a test asks for it, so throttle and steering set by hand are not overruled. The tests let
 * two frames pass after placing a tank before they command it, then run the game on and read the
 * state of its parts.
 */
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "game/battle/vehicles/Driver.h"
#include "game/battle/vehicles/Turret.h"
#include "game/battle/vehicles/Vehicle.h"
#include "support/BattleTest.h"

namespace Zelkova {
namespace {

using namespace engine;

class Driving : public support::BattleTest {
protected:
    Driving() { LoadBattlefield(); }

    /// A tank that goes only where the test sends it.
    static Unit& Tank(float x, bool isDriven = false) {
        Unit& tank = PlaceDummy("Sherman75", {x, 0});
        tank.Find<Driver>()->SetEnabled(isDriven);
        return tank;
    }
    // The bearing is measured in the world, not from the unit's heading: 0 lies toward +Z and 90
    // toward +X. It means "ahead" for these tanks because they are placed facing +Z.
    static Vec3 Bearing(const Unit& unit, float degrees, float distance) {
        return unit.Object().Position() + FromEuler(0, degrees, 0) * Axis::Forward * distance;
    }
};

TEST_F(Driving, ThrottleAndSteeringBecomeWheelTorques) {
    // A Sherman's full torque is 720, and every one of its axles drives.
    const struct {
        float throttle, steering, speed;
        float left, right, brake;
        // Whether the body is frozen in X and Z. That is expected while the tank pivots from rest,
        // but not at 3 m/s, nor when it drives or brakes.
        bool isPinned;
    } cases[] = {{0.05f, 0, 0, 36, 36, 0, false},        {0, 0, 0, 0, 0, 720, false},
                 {0.09f, 1, 3, 720, -720, 0, false},     {0.09f, 1, 0, 720, -720, 0, true},
                 {0.09f, -0.25f, 0, -360, 360, 0, true}, {-0.5f, 0.5f, 0, -360, -360, 0, false}};
    // A throttle of 0.05 gives 720 * 0.05 = 36 on both sides. At 0.09 steering still wins and the
    // sides oppose each other, while at -0.5 the throttle wins and both sides get -360.
    float x = 0;
    for (const auto& [throttle, steering, speed, left, right, brake, isPinned] : cases) {
        SCOPED_TRACE(fmt::format("throttle {} steering {} at {} m/s", throttle, steering, speed));
        Unit& tank = Tank(x += 20);
        Step(2);
        Vehicle& vehicle = *tank.Find<Vehicle>();
        vehicle.SetThrottle(throttle);
        vehicle.SetSteering(steering);
        tank.Body()->SetVelocity(tank.Object().Forward() * speed);
        Step(2);

        for (const WheelCollider* const wheel : tank.FindAllBelow<WheelCollider>()) {
            // The side is read from the wheel's name; whatever does not end in "Left" is held to
            // the right side's torque.
            const bool isLeft = wheel->Object().Name().ends_with("Left");
            EXPECT_NEAR(wheel->MotorTorque(), isLeft ? left : right, 0.01)
                << wheel->Object().Name();
            EXPECT_NEAR(wheel->BrakeTorque(), brake, 0.01) << wheel->Object().Name();
        }
        EXPECT_EQ(tank.Body()->Constraints(),
                  isPinned ? Freeze::PositionX | Freeze::PositionZ : Freeze::None);
    }
}

TEST_F(Driving, TurretTakesTheShortWayRound) {
    const Unit& tank = Tank(0);
    Turret& turret = *tank.FindBelow<Turret>();
    Step(2);
    const struct {
        float from, bearing, to;
    } cases[] = {{0, 90, 90}, {0, -90, -90}, {0, 180, 180}, {-10, 10, 10}, {170, -170, -170}};
    for (const auto& [from, bearing, to] : cases) {
        SCOPED_TRACE(fmt::format("from {} to {}", from, bearing));
        turret.Object().SetLocalEuler({0, from, 0});
        turret.TraverseTo(Bearing(tank, bearing, 100));
        Step();
        // From 0 to 180 both ways are equally long, so no direction is asked for. From 170 to -170
        // the difference is +20, so the turret must go on through 180 and not back through 0.
        if (std::abs(DeltaAngle(from, to)) < 180) {
            EXPECT_EQ(Sign(DeltaAngle(from, turret.TurretAngle())), Sign(DeltaAngle(from, to)));
        }
        Play(8);
        EXPECT_NEAR(DeltaAngle(to, turret.TurretAngle()), 0, 0.1);
        EXPECT_FALSE(turret.IsTraversing());
        EXPECT_EQ(turret.RotationVelocity(), 0);
    }
}

TEST_F(Driving, DriverBacksUpOnlyNearTheEndOfItsPath) {
    const struct {
        float distance;
        bool isBacking;
    } cases[] = {{60, true}, {200, false}};
    for (const auto& [distance, isBacking] : cases) {
        SCOPED_TRACE(distance);
        LoadBattlefield();
        Unit& tank = Tank(0, true);
        Step(2);
        Driver& driver = *tank.Find<Driver>();
        const Vehicle& vehicle = *tank.Find<Vehicle>();
        EXPECT_TRUE(driver.Face(Bearing(tank, 180, 50), nullptr)) << "a point astern needs no turn";
        EXPECT_FALSE(driver.Face(Bearing(tank, 150, 50), nullptr));

        const Vec3 destination = Bearing(tank, 150, distance);
        driver.MoveTo(destination);
        // The driver turns first with no throttle, so the first throttle other than zero marks the
        // end of the turn. The hull must by then lie along the way, stern first for 60 m and bow
        // first for 200 m.
        ASSERT_TRUE(PlayUntil([&] { return vehicle.Throttle() != 0.0f; }, 15));
        EXPECT_EQ(vehicle.Throttle(), isBacking ? -0.5f : 0.8f);
        const Vec3 way = Normalized(Flat(destination - tank.Object().Position()));
        EXPECT_NEAR(Dot(Flat(tank.Object().Forward()), way), isBacking ? -1 : 1, 0.01);
    }
}

TEST_F(Driving, DriverTurnsForAFarPointDeadAstern) {
    // Dead astern the turn has no side, and with more than the backing distance to go the tank
    // must still turn round and drive there.
    Unit& tank = Tank(0, true);
    Step(2);
    // Taken from the hull's actual heading, so that the point is exactly astern even if the tank
    // has settled slightly askew.
    const Vec3 destination = tank.Object().Position() - Flat(tank.Object().Forward()) * 200.0f;
    tank.Find<Driver>()->MoveTo(destination);
    EXPECT_TRUE(PlayUntil(
        [&] { return Distance(Flat(tank.Object().Position()), Flat(destination)) < 10.0f; }, 90));
}

} // namespace
} // namespace Zelkova
