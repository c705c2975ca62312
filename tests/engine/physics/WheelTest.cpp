/*
 * Drives test vehicles over made or baked ground in simulated time and checks speed, braking,
 * turning, parking and recovery from below the surface. Most tests build a slope, let the vehicle
 * settle and then measure how far it moves. The random drive builds a world of its own on each
 * call, so that two runs can be compared exactly.
 */
#include "assets/terrain/TerrainBaker.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/terrain/Terrain.h"
#include "support/SampleTerrain.h"
#include "support/TestVehicle.h"
#include "support/WorldTest.h"

using namespace engine;
using support::TestVehicle;

namespace {

Terrain& AddGround(TerrainData data) {
    SceneObject& object = SceneObject::Create("Ground");
    auto& terrain = object.Add<Terrain>();
    terrain.SetData(std::move(data));
    object.Add<TerrainCollider>();
    return terrain;
}

/// Rises toward +z, and is 100 m high at the origin.
TerrainData Slope(float degrees) {
    // 257 samples span 512 m in 256 steps, so they lie 2 m apart.
    HeightField field(512.0f, 257);
    for (int z = 0; z < field.Resolution(); ++z) {
        for (int x = 0; x < field.Resolution(); ++x) {
            // At 10 degrees the ground at z = 100 is 100 + 100 * 0.176 = 117.6 m high.
            field.SetSample(x, z,
                            100.0f + field.SamplePosition(x, z).z * std::tan(degrees * DegToRad));
        }
    }
    return {.heights = field};
}

/// Drives three vehicles at random among trees, hedges and one another; gives where they end up.
std::vector<Vec3> DriveAtRandom(const TerrainData& data, int seconds) {
    // The seed is fixed and the world is local, so a second call starts from the same state and
    // draws the same orders.
    World world(7);
    const Terrain& terrain = AddGround(data);
    std::vector<TestVehicle*> vehicles;
    for (const Vec3& start : {Vec3(-200, 0, 200), Vec3(-190, 0, 205), Vec3(-150, 0, -200)}) {
        vehicles.push_back(&TestVehicle::Create(start + Axis::Up * terrain.HeightAt(start)));
    }
    float uprightness = 1.0f;
    float clearance = Infinity;
    for (int frame = 0; frame < seconds * 60; ++frame) {
        for (TestVehicle* const vehicle : vehicles) {
            // New orders come every 150 frames, or 2.5 seconds. Three of the five throttle choices
            // are full ahead, so the vehicles cover ground instead of jittering in place.
            if (frame % 150 == 0) {
                vehicle->Drive(Random().Pick(std::array{1.0f, 1.0f, 1.0f, 0.0f, -1.0f}),
                               Random().Pick(std::array{-1.0f, 0.0f, 0.0f, 1.0f}));
            }
            const Vec3 position = vehicle->Object().Position();
            // The lowest values of the whole drive are kept, so a flip or a dip from which the
            // vehicle recovers still fails the checks below.
            uprightness = std::min(uprightness, vehicle->Object().Up().y);
            clearance = std::min(clearance, position.y - terrain.HeightAt(position));
        }
        world.Step();
    }
    // An up vector with y = 0.7 leans about 45 degrees.
    EXPECT_GT(uprightness, 0.7f);
    EXPECT_GT(clearance, -0.5f);

    std::vector<Vec3> ends;
    for (const TestVehicle* const vehicle : vehicles)
        ends.push_back(vehicle->Object().Position());
    return ends;
}

using Wheels = support::WorldTest;

} // namespace

TEST_F(Wheels, ReachATopSpeedSteerAndBrakeToAStop) {
    AddGround(Slope(0.0f));
    TestVehicle& vehicle = TestVehicle::Create({0, 100, 0});
    vehicle.Drive(1.0f, 0.0f);
    Play(10.0f);
    EXPECT_NEAR(vehicle.body->Velocity().z, 8.0f, 0.1f);
    // 8 m/s at 191 turns a minute is 2.51 m a turn, the way of a wheel with a radius of 0.4 m.
    EXPECT_NEAR(vehicle.wheels[0]->Rpm(), 191.0f, 3.0f);
    EXPECT_NEAR(vehicle.Object().Position().y, 100.0f, 0.02f);

    const Vec3 braking = vehicle.Object().Position();
    vehicle.Drive(0.0f, 0.0f);
    Play(3.0f);
    EXPECT_NEAR(Distance(braking, vehicle.Object().Position()), 3.7f, 0.7f);
    EXPECT_LT(vehicle.Speed(), 0.01f);

    vehicle.Drive(1.0f, 1.0f);
    Play(3.0f);
    EXPECT_GT(vehicle.body->AngularVelocity().y, 0.2f);
    vehicle.Drive(-1.0f, 0.0f);
    Play(4.0f);
    EXPECT_LT(vehicle.wheels[0]->Rpm(), -100.0f);
}

TEST_F(Wheels, PivotOnTheSpot) {
    AddGround(Slope(10.0f));
    TestVehicle& vehicle = TestVehicle::Create({0, 100, 0});
    Play(2.0f);
    // The first second of turning is left out of the measurement, so that the angle below is that
    // of a steady turn: two seconds, halved to degrees per second.
    vehicle.Drive(0.0f, 1.0f);
    Play(1.0f);
    const Vec3 position = vehicle.Object().Position();
    const float heading = vehicle.Object().Euler().y;
    Play(2.0f);
    EXPECT_NEAR(DeltaAngle(heading, vehicle.Object().Euler().y) / 2.0f, 45.0f, 4.0f);
    EXPECT_LT(Distance(position, vehicle.Object().Position()), 0.05f);
}

TEST_F(Wheels, HoldStillOnASlopeWhicheverWayTheyFace) {
    AddGround(Slope(15.0f));
    for (const float yaw : {0.0f, 45.0f, 90.0f, 180.0f}) {
        // The yaw doubles as the x position, because the earlier vehicles stay in the world. The
        // slope rises along z alone, so the ground is 100 m high at each of these places.
        const TestVehicle& vehicle = TestVehicle::Create({yaw, 100, 0}, yaw);
        Play(3.0f);
        const Vec3 parked = vehicle.Object().Position();
        Play(30.0f);
        EXPECT_LT(Distance(parked, vehicle.Object().Position()), 0.01f) << "yaw " << yaw;
    }
}

TEST_F(Wheels, ABodyPutUnderTheGroundComesUp) {
    AddGround(Slope(0.0f));
    const TestVehicle& vehicle = TestVehicle::Create({0, 90, 0});
    Play(3.0f);
    EXPECT_NEAR(vehicle.Object().Position().y, 100.0f, 0.05f);
}

TEST(RandomDriving, NeverFlipsOrSinksAndEndsAlikeForTheSameSeed) {
    const TerrainData data =
        assets::BakeTerrain(Json::Parse(support::SampleTerrainRecipe, "sample")).terrain;
    const std::vector<Vec3> ends = DriveAtRandom(data, 300);
    // Without real movement the comparison below would hold for vehicles that never left their
    // start.
    EXPECT_GT(Length(Flat(ends[0] - Vec3(-200, 0, 200))), 20.0f);
    EXPECT_EQ(ends, DriveAtRandom(data, 300));
}
