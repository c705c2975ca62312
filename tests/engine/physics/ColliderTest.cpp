/*
 * Checks ray casts, overlaps, triggers, contacts and impulses against shapes whose answers can be
 * worked out by hand, or against a second way of asking the same question. Objects are spawned
 * from JSON, moved or changed, and queried, with steps in between where the simulation has to act.
 * Random terrain compares the collider with the terrain's own heights, and a double ray cast with
 * two single ones. Triggers and walls are observed through a component that notes each event in
 * order.
 */
#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/terrain/Terrain.h"
#include "support/TestVehicle.h"
#include "support/WorldTest.h"

#include <gmock/gmock.h>

using namespace engine;
using support::TestVehicle;
using testing::ElementsAre;

namespace {

// Writes all events into one list, with + for a beginning overlap, - for its end and ! for a
// contact, so a test can compare their order as well as their names.
struct Witness : Component, OverlapListener, ContactListener {
    void OnOverlapBegin(Collider& other) override { seen.push_back("+" + other.Object().Name()); }
    void OnOverlapEnd(Collider& other) override { seen.push_back("-" + other.Object().Name()); }
    void OnContact(SceneObject& other) override { seen.push_back("!" + other.Name()); }

    std::vector<std::string> seen;
};

class Colliders : public support::WorldTest {
protected:
    Colliders() {
        RegisterPhysicsTypes(Types());
        RegisterTerrainTypes(Types());
    }

    // Terrain without data serves as level ground.
    static void AddPlain() { Spawn(R"({"Terrain": {}, "TerrainCollider": {}})"); }
};

} // namespace

TEST_F(Colliders, RaysEnterEachShapeExactlyAndMissFromInside) {
    // Distances follow from the shapes. The cube scaled to 2 and turned by 30 degrees has its face
    // 1 / cos 30 = 1.1547 from the centre along the ray, leaving 8.8453 of 10. The capsule's caps
    // are centred 2 above and below the middle, so a ray at height 5 passes 3 above the upper
    // centre, meets the cap at z = -4 and travels 6.
    const struct {
        const char* json;
        Vec3 origin;
        float distance;
        Vec3 normal;
    } cases[] = {
        {R"({"BoxCollider": {"size": 2}})", {0.99f, 0.99f, -400}, 399, {0, 0, -1}},
        {R"({"rotation": [0, 30, 0], "scale": 2, "BoxCollider": {}})",
         {0, 0, -10},
         8.8453f,
         {-0.5f, 0, -0.866025f}},
        {R"({"SphereCollider": {"radius": 5, "center": [3, 0, 0]}})",
         {0, 0, -10},
         6,
         {-0.6f, 0, -0.8f}},
        {R"({"CapsuleCollider": {"radius": 5, "height": 14}})", {0, 1, -10}, 5, {0, 0, -1}},
        {R"({"CapsuleCollider": {"radius": 5, "height": 14}})", {0, 5, -10}, 6, {0, 0.6f, -0.8f}},
        {R"({"MeshCollider": {"vertices": [[-1, -1, -1], [0, 1, -1], [1, -1, -1]], "triangles": [0, 1, 2]}})",
         {0, 0, -10},
         9,
         {0, 0, -1}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.json);
        SceneObject& object = Spawn(test.json);
        // The direction is three units long, yet the distance must come back in metres and not in
        // multiples of it.
        const auto hit = Physics::Raycast(test.origin, {0, 0, 3}, Infinity);
        ASSERT_TRUE(hit);
        EXPECT_NEAR(hit->distance, test.distance, 1e-3f);
        EXPECT_LT(Distance(hit->normal, test.normal), 1e-4f);
        // A range one centimetre short of the surface finds nothing.
        EXPECT_FALSE(Physics::Raycast(test.origin, Axis::Forward, test.distance - 0.01f));
        // The origin is inside each solid shape, and behind the mesh's triangle. Neither an inner
        // side nor a back face stops a ray.
        EXPECT_FALSE(Physics::Raycast({}, -Axis::Forward, Infinity));
        // Otherwise this shape would still stand in the way of the next one's rays.
        DestroyNow(object);
    }
}

TEST_F(Colliders, QueriesNameTheChildAndFollowEveryChange) {
    AddPlain();
    TestVehicle& vehicle = TestVehicle::Create({});
    SceneObject& turret = *vehicle.Object().FindChild("Turret");
    auto& box = *turret.Find<BoxCollider>();
    turret.SetLayer(9);
    const auto shoot = [](Triggers triggers = Triggers::Include) {
        return Physics::Raycast({0, 2.1f, 10}, -Axis::Forward, 20.0f, MaskOf(9), triggers);
    };
    ASSERT_TRUE(shoot());
    EXPECT_EQ(shoot()->collider.Get(), &box);
    EXPECT_THAT(Physics::OverlapSphere({0, 2, 0}, 20.0f, MaskOf(9)), ElementsAre(&box));
    // Within the box around the turret, but short of its corner.
    EXPECT_THAT(Physics::OverlapSphere({1.9f, 2, 2.2f}, 1.2f, MaskOf(9)), ElementsAre());

    turret.SetLocalEuler({0, 90, 0});
    // A turned transform reaches the queries through a step, whereas the changes to the box itself
    // below are seen at once.
    Step();
    EXPECT_NEAR(shoot().value().point.z, 0.9f, 0.01f);
    box.SetSize(Vec3(4.0f, 1.0f, 1.0f));
    // After the quarter turn the box's x size lies along the ray, so a length of 4 puts the face
    // at 2.
    EXPECT_NEAR(shoot().value().point.z, 2.0f, 0.01f);
    box.SetTrigger(true);
    EXPECT_TRUE(shoot());
    EXPECT_FALSE(shoot(Triggers::Ignore));

    vehicle.body->SetKinematic(true);
    vehicle.Object().SetPosition({0, 0, 3});
    Step(5);
    // The vehicle's 3 metres and the half length of 2 add up to 5, so the child's collider has
    // followed its parent.
    EXPECT_NEAR(shoot().value().point.z, 5.0f, 0.01f);
    box.SetEnabled(false);
    EXPECT_FALSE(shoot());
}

TEST_F(Colliders, RaysMeetTheGroundWhereItIsSampledAndTreesOnTheirLayer) {
    // The tree stands at a height of 30, well above the ground, and its trunk is the solid part,
    // on layer 10.
    TerrainData data{.heights = HeightField(256.0f, 129),
                     .treeKinds = {{"Oak.glb", TreeKind::Solid::Trunk, {1, 6, 1}, 10}},
                     .trees = {{.position = {20, 30, 0}}}};
    for (int z = 0; z < 129; ++z) {
        for (int x = 0; x < 129; ++x)
            data.heights.SetSample(x, z, Random().Range(20.0f, 22.0f));
    }
    AddFile("hills.terrain", data.Serialize());
    const char* const json =
        R"({"layer": 8, "Terrain": {"data": "hills.terrain"}, "TerrainCollider": {}})";
    auto& terrain = *Spawn(json).Find<Terrain>();

    for (int ray = 0; ray < 3000; ++ray) {
        // Whole metres put many rays right on the edges of cells, and along them.
        const Vec3 from(Random().Range(-120, 120), 40, Random().Range(-120, 120));
        // The end is at 19, under the lowest possible sample of 20, so each ray has to meet the
        // ground. Two rays in three keep their x and every second one its z; ray 1 keeps both and
        // falls straight down.
        const Vec3 to(ray % 3 ? from.x : Random().Range(-120, 120), 19,
                      ray % 2 ? from.z : Random().Range(-120, 120));
        const auto hit = Physics::Raycast(from, to - from, Infinity, MaskOf(8));
        ASSERT_TRUE(hit) << from.x << ", " << from.z << " to " << to.x << ", " << to.z;
        // The collider and the terrain must split each cell into the same triangles, or points in
        // the middle of cells would disagree.
        ASSERT_NEAR(hit->point.y, terrain.HeightAt(hit->point), 0.01f);
    }
    // From below, the ground does not stop a ray.
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, Axis::Up, Infinity));
    const auto tree = Physics::Raycast({0, 33, 0}, Axis::Right, Infinity);
    EXPECT_EQ(tree.value().collider->Object().Layer(), 10);
    // The trunk's surface is half a metre from its axis at x = 20.
    EXPECT_NEAR(tree->distance, 19.5f, 1e-3f);

    // Sample 64 of 129 is the middle one, at the origin. The collider must show the change without
    // a step.
    terrain.SetHeightSample(64, 64, 5.0f);
    EXPECT_NEAR(Physics::Raycast({0, 40, 0}, -Axis::Up, Infinity).value().point.y, 5.0f, 0.01f);
    EXPECT_GE(Spawn(json).Find<Terrain>()->HeightAt({}), 20.0f) << "a new load is unscarred";
}

TEST_F(Colliders, ARayAgainstTwoSetsOfLayersFindsExactlyWhatTwoRaysFind) {
    TerrainData data{.heights = HeightField(256.0f, 129),
                     .treeKinds = {{"Oak.glb", TreeKind::Solid::Trunk, {1, 6, 1}, 10}}};
    for (int z = 0; z < 129; ++z) {
        for (int x = 0; x < 129; ++x)
            data.heights.SetSample(x, z, Random().Range(0.0f, 6.0f));
    }
    for (int tree = 0; tree < 40; ++tree) {
        data.trees.push_back({.position = {Random().Range(-60, 60), 0, Random().Range(-60, 60)}});
    }
    AddFile("hills.terrain", data.Serialize());
    Spawn(R"({"layer": 8, "Terrain": {"data": "hills.terrain"}, "TerrainCollider": {}})");
    // Spheres that stand for units, and a house of triangles among them.
    for (int sphere = 0; sphere < 40; ++sphere) {
        Spawn(R"({"layer": 13, "SphereCollider": {"radius": 3}})")
            .SetPosition({Random().Range(-60, 60), 6, Random().Range(-60, 60)});
    }
    Spawn(
        R"({"layer": 11, "position": [10, 0, 10], "MeshCollider": {"vertices": [[-8, 0, 0], [0, 12, 0], [8, 0, 0]], "triangles": [0, 1, 2]}})");

    // The pairs differ by a single layer, contain one another, share nothing or are equal, so that
    // a hit for one set cannot pass unnoticed for the other.
    const std::array<LayerMask, 2> pairs[] = {
        {MaskOf(8) | MaskOf(10) | MaskOf(11) | MaskOf(13), MaskOf(8) | MaskOf(11) | MaskOf(13)},
        {MaskOf(8) | MaskOf(13), MaskOf(8)},
        {MaskOf(10), MaskOf(13)},
        {AllLayers, AllLayers},
    };
    // Compares exactly, without a tolerance: casting both at once must give the very same numbers.
    // Two misses count as equal.
    const auto same = [](const std::optional<RaycastHit>& a, const std::optional<RaycastHit>& b) {
        return a.has_value() == b.has_value() &&
               (!a || (a->point == b->point && a->normal == b->normal &&
                       a->distance == b->distance && a->collider == b->collider));
    };
    int hits = 0;
    for (int ray = 0; ray < 2000; ++ray) {
        const Vec3 from(Random().Range(-80, 80), Random().Range(4, 20), Random().Range(-80, 80));
        const Vec3 toward(Random().Range(-1, 1), Random().Range(-0.4f, 0.1f),
                          Random().Range(-1, 1));
        for (const auto& layers : pairs) {
            const auto both = Physics::RaycastBoth(from, toward, 150.0f, layers);
            for (int index = 0; index < 2; ++index) {
                const auto alone = Physics::Raycast(from, toward, 150.0f, layers[index]);
                ASSERT_TRUE(same(both[index], alone)) << "ray " << ray << ", set " << index;
                hits += alone.has_value();
            }
        }
    }
    // Comparing misses proves little. Of the 16000 single casts, more than half must hit for the
    // comparison to mean something.
    EXPECT_GT(hits, 8000) << "most rays meet something";
}

TEST_F(Colliders, TriggersReportEachColliderOfAVehicleAndOtherTriggers) {
    AddPlain();
    auto& gate =
        Spawn(R"({"position": [0, 0, 15], "BoxCollider": {"isTrigger": true, "size": [9, 9, 1]}})")
            .Add<Witness>();
    TestVehicle::Create({}).Drive(1.0f, 0.0f);
    Play(6.0f);
    // Hull and turret are reported separately. The hull is longer, so it enters first and leaves
    // last. The exchange empties the list for the walker.
    EXPECT_THAT(std::exchange(gate.seen, {}), ElementsAre("+Hull", "+Turret", "-Turret", "-Hull"));

    SceneObject& walker = Spawn(R"({"layer": 9, "CapsuleCollider": {"isTrigger": true}})");
    walker.SetName("Walker");
    const auto& own = walker.Add<Witness>();
    Step();
    walker.SetPosition({0, 0, 15});
    Step(3);
    EXPECT_THAT(gate.seen, ElementsAre("+Walker"));
    // Both sides of a meeting between two triggers are told, each once.
    EXPECT_EQ(own.seen.size(), 1u);
}

TEST_F(Colliders, AWallStopsABodyUnlessTheirLayersDoNotCollide) {
    AddPlain();
    auto& wall =
        Spawn(R"({"layer": 11, "position": [0, 0, 20], "BoxCollider": {"size": [30, 9, 1]}})")
            .Add<Witness>();
    TestVehicle& vehicle = TestVehicle::Create({});
    vehicle.Drive(1.0f, 0.0f);
    Play(6.0f);
    // The wall's near face is at 19.5, and the vehicle's middle stops about 2.7 short of it, held
    // by its front.
    EXPECT_NEAR(vehicle.Object().Position().z, 16.8f, 0.3f);
    EXPECT_THAT(wall.seen, testing::Contains("!Vehicle"));

    // An empty mask lets layer 11 collide with nothing. The vehicle is still being driven, so it
    // now goes through the wall.
    Physics::SetCollidingLayers(11, 0);
    Play(4.0f);
    EXPECT_GT(vehicle.Object().Position().z, 25.0f);
}

TEST_F(Colliders, AFrozenBodyStillTakesTheTurnOfAnImpulse) {
    auto& body =
        *Spawn(R"({"Rigidbody": {"mass": 10, "inertiaTensor": 5, "centerOfMass": [1, 0, 0]}})")
             .Find<Rigidbody>();
    // Applied at the centre of mass, an impulse of 10 on a mass of 10 gives a speed of 1 and no
    // spin.
    body.AddImpulse({0, 0, 10}, {1, 0, 0});
    EXPECT_EQ(body.Velocity(), Axis::Forward);
    EXPECT_EQ(body.AngularVelocity(), Vec3());

    body.SetConstraints(Freeze::PositionX | Freeze::PositionZ);
    // Now it acts one metre beside the centre of mass, a turn of 10 which an inertia of 5 makes
    // into 2. The frozen axes hold the velocity at zero, including what the first impulse gave.
    body.AddImpulse({0, 0, 10}, {});
    EXPECT_EQ(body.Velocity(), Vec3());
    EXPECT_NEAR(body.AngularVelocity().y, 2.0f, 1e-4f);
}
