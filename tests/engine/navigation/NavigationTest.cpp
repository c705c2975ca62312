/*
 * Plays out path finding in a running world: agents crossing terrain, crowding one goal, meeting
 * obstacles and losing their surface. A surface is surveyed or baked, written to a file and
 * spawned; houses on the solid layer and obstacles then cut holes in it. Agents get a destination
 * and drop their path when they arrive or can go no further, so tests wait for the paths to end
 * and then measure positions. Others check the crowd search, damaged files and the signal sent
 * while a frame waits for the mesh.
 */
#include "engine/navigation/Navigation.h"

#include "assets/terrain/TerrainBaker.h"
#include "engine/core/Error.h"
#include "engine/core/Random.h"
#include "engine/navigation/Crowd.h"
#include "engine/navigation/NavigationAgent.h"
#include "engine/navigation/NavigationObstacle.h"
#include "engine/navigation/NavigationSurface.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/terrain/Grid.h"
#include "engine/terrain/Terrain.h"
#include "support/SampleTerrain.h"
#include "support/WorldTest.h"

using namespace engine;

namespace {

class Paths : public support::WorldTest {
protected:
    Paths() {
        RegisterNavigationTypes(Types());
        RegisterPhysicsTypes(Types());
        // Layer 11 is the one that AddHouse uses. Without this call the houses would not cut holes
        // in the mesh.
        Navigation::SetSolidLayers(MaskOf(11));
    }

    // The data goes through its file form, so these tests cover Serialize and loading too. Each
    // call writes over the same file name.
    SceneObject& AddSurface(const NavigationData& data) {
        AddFile("map.navigation", data.Serialize());
        return Spawn(R"({"NavigationSurface": {"data": "map.navigation"}})");
    }
    SceneObject& AddPlain() {
        // A square of 256 metres with 129 samples a side, one every two metres, centred on the
        // origin. It ends 128 metres out.
        return AddSurface(NavigationData::Survey({.heights = {256.0f, 129}}));
    }

    static NavigationAgent& AddAgent(Vec3 position, std::string_view settings = "{}") {
        // The settings are pasted in as raw JSON. The doubled braces are literal ones to fmt.
        SceneObject& object = Spawn(fmt::format(R"({{"NavigationAgent": {}}})", settings));
        object.SetPosition(position);
        return *object.Find<NavigationAgent>();
    }
    static SceneObject& AddHouse(Vec3 position, float yaw = 0.0f) {
        // The box is centred on the position, so a house at height 0 rises only 4 metres above the
        // ground, and reaches 6 along x and 4 along z before it is turned.
        SceneObject& house = Spawn(R"({"layer": 11, "BoxCollider": {"size": [12, 8, 8]}})");
        house.SetPose(position, FromEuler(0, yaw, 0));
        return house;
    }
    // True also when agents gave up short of their goals, so callers check the distances
    // afterwards.
    static bool NoneHasPath(const std::vector<NavigationAgent*>& agents) {
        return std::ranges::none_of(agents, &NavigationAgent::HasPath);
    }
};

} // namespace

TEST_F(Paths, SixtyAgentsCrossAKilometreOfWoodsHousesAndRiver) {
    const auto baked = assets::BakeTerrain(Json::Parse(support::SampleTerrainRecipe, "sample"));
    const HeightField& ground = baked.terrain.heights;
    const auto onGround = [&](float x, float z) { return Vec3(x, ground.HeightAt({x, 0, z}), z); };
    AddSurface(baked.navigation);
    std::vector<BoxCollider*> houses;
    for (int house = 0; house < 18; ++house) {
        // Six houses to a row, by integer division: house 13 is in column 1 of row 2, at x = -36
        // and z = 230, turned by 325 degrees.
        const Vec3 place = onGround(house % 6 * 24.0f - 60.0f, house / 6 * 30.0f + 170.0f);
        houses.push_back(AddHouse(place, house * 25.0f).Find<BoxCollider>());
    }

    std::vector<NavigationAgent*> agents;
    std::vector<Vec3> goals;
    for (int index = 0; index < 60; ++index) {
        // Every fifth agent is a vehicle. The kind used to find its points must agree with the
        // JSON below, as each kind has its own cells.
        const AgentKind kind = index % 5 ? AgentKind::Walker : AgentKind::Vehicle;
        // Odd agents start in the north and even ones in the south, with goals mirrored through
        // the origin. Agent 0 goes from (-360, -380) to (360, 380), about 1047 metres, and the
        // streams cross in the middle.
        const float side = index % 2 ? 380.0f : -380.0f;
        const float x = index * 12.0f - 360.0f;
        agents.push_back(&AddAgent(Navigation::NearestPoint(onGround(x, side), 30, kind).value(),
                                   index % 5 ? "{}" : R"({"kind": "Vehicle", "radius": 3})"));
        goals.push_back(Navigation::NearestPoint(onGround(-x, -side), 30, kind).value());
        ASSERT_TRUE(agents.back()->SetDestination(goals.back()));
    }

    int trespasses = 0;
    EXPECT_TRUE(PlayUntil(
        [&] {
            // Looking at every twentieth frame keeps the test quick. The end is noticed only on
            // such a frame too.
            if (Time::Frame() % 20 != 0) return false;
            for (const NavigationAgent* const agent : agents) {
                const Vec3 at = agent->Object().Position();
                // The river's water lies below a height of 12.5. The tiny sphere asks whether the
                // agent's point is inside a house, and either case counts as one.
                trespasses += at.y < 12.5f || !Physics::OverlapSphere(at, 0.01f).empty();
            }
            return NoneHasPath(agents);
        },
        420.0f));
    EXPECT_EQ(trespasses, 0) << "in the river or in a house";
    for (std::size_t index = 0; index < agents.size(); ++index) {
        EXPECT_LT(Distance(agents[index]->Object().Position(), goals[index]), 0.5f) << index;
    }
}

TEST_F(Paths, WalkersPassOneAnotherAndAllComeToRestAtOneDestination) {
    AddPlain();
    std::vector<NavigationAgent*> agents;
    for (int index = 0; index < 12; ++index) {
        // A circle of radius 15 with 30 degrees between neighbours, who start almost 8 metres
        // apart. Closer distances arise only on the way.
        const Vec3 start = FromEuler(0, index * 30.0f, 0) * Vec3(0, 0, 15);
        agents.push_back(&AddAgent(start));
    }
    float nearest = Infinity;
    // Runs as the condition of PlayUntil, so it also records the smallest gap seen over the whole
    // run, not just at the end.
    const auto arrive = [&] {
        for (const NavigationAgent* const a : agents) {
            for (const NavigationAgent* const b : agents) {
                if (a != b)
                    nearest =
                        std::min(nearest, Distance(a->Object().Position(), b->Object().Position()));
            }
        }
        return NoneHasPath(agents);
    };

    // Each walker heads for the opposite side, so all twelve meet at the centre.
    for (NavigationAgent* const agent : agents)
        agent->SetDestination(-agent->Object().Position());
    EXPECT_TRUE(PlayUntil(arrive, 20.0f));
    // Takes the result and starts the measurement over for the second run.
    EXPECT_GT(std::exchange(nearest, Infinity), 0.5f);

    for (NavigationAgent* const agent : agents)
        agent->SetDestination({40, 0, 0});
    EXPECT_TRUE(PlayUntil(arrive, 30.0f));
    // A latecomer may squeeze between two who stand shoulder to shoulder.
    EXPECT_GT(nearest, 0.35f);
    for (const NavigationAgent* const agent : agents) {
        // They cannot all stand on one point, so resting in a cluster around it counts as arrival.
        EXPECT_LT(Distance(agent->Object().Position(), {40, 0, 0}), 5.0f);
    }
}

TEST_F(Paths, APointThatRunsAheadKeepsItsPathWhenPulledBack) {
    AddPlain();
    AddHouse({0, 0, 30});
    NavigationAgent& agent = AddAgent({});
    // The agent's own point now walks alone while the object stays where it is, as when something
    // else moves the object.
    agent.SetUpdatesPosition(false);
    agent.SetEnabled(false);
    // A disabled agent refuses a destination, so it has to be given again once enabled.
    EXPECT_FALSE(agent.SetDestination({0, 0, 60}));
    agent.SetEnabled(true);
    ASSERT_TRUE(agent.SetDestination({0, 0, 60}));
    const float whole = agent.RemainingDistance();
    // The straight line is 60. Its way is barred by a house reaching 6 metres to each side, and
    // rounding the corners adds nearly 2.
    EXPECT_NEAR(whole, 61.8f, 0.5f) << "around the house";

    Play(12.0f);
    EXPECT_EQ(agent.Object().Position(), Vec3());
    // The point is past the house, whose far wall is at z = 34. Pulling it back therefore needs
    // the part of the path around the house again, not merely a straight line to the next corner.
    EXPECT_GT(agent.NextPosition().z, 35.0f);
    agent.SetNextPosition({});
    EXPECT_LT(Length(agent.NextPosition()), 0.01f);
    EXPECT_NEAR(agent.RemainingDistance(), whole, 0.5f);
    EXPECT_TRUE(PlayUntil([&] { return !agent.HasPath(); }, 25.0f));
    EXPECT_LT(Distance(agent.NextPosition(), {0, 0, 60}), 0.2f);
}

TEST_F(Paths, TheCrowdFindsAllWithinReachInTheOrderOfTheList) {
    AddPlain();
    RandomSource random(5);
    std::vector<NavigationAgent*> agents;
    for (int index = 0; index < 60; ++index) {
        agents.push_back(
            &AddAgent({random.Range(-100.0f, 100.0f), 0, random.Range(-100.0f, 100.0f)},
                      index % 7 ? "{}" : R"({"kind": "Vehicle", "radius": 3})"));
    }
    Step();
    Crowd crowd;
    crowd.Gather(agents);
    // Every seventh agent has a radius of 3, which must outweigh the walkers' own.
    EXPECT_EQ(crowd.LargestRadius(), 3.0f);

    // Near may return agents beyond the reach but must not miss one within it. The order is that
    // of the gathered list, for which the projection turns each agent into its index.
    const auto check = [&](Vec3 center, float reach) {
        const std::span<NavigationAgent* const> near = crowd.Near(ToGround(center), reach);
        EXPECT_TRUE(std::ranges::is_sorted(near, {}, [&](const NavigationAgent* agent) {
            return std::ranges::find(agents, agent) - agents.begin();
        }));
        for (NavigationAgent* const agent : agents) {
            if (Length(ToGround(agent->NextPosition() - center)) > reach) continue;
            EXPECT_NE(std::ranges::find(near, agent), near.end()) << reach;
        }
        return near.size();
    };
    std::size_t found = 0;
    for (int search = 0; search < 50; ++search) {
        found += check({random.Range(-110.0f, 110.0f), 0, random.Range(-110.0f, 110.0f)},
                       random.Range(0.0f, 40.0f));
    }
    // The check above would accept a search that returns everybody, so this bounds the total:
    // under 750 for 50 searches, fewer than 15 of the 60 agents each.
    EXPECT_LT(found, 50u * agents.size() / 4) << "most are passed over";
    EXPECT_EQ(check({}, Infinity), agents.size());

    agents[3]->SetNextPosition({150, 0, 150});
    // The crowd keeps positions from when it was gathered. Follow takes the index of an agent that
    // has moved since and brings its entry up to date.
    crowd.Follow(3);
    check({150, 0, 150}, 1.0f);
}

TEST_F(Paths, AnObstacleClosesTheWayAndOpensItAgain) {
    AddPlain();
    NavigationAgent& agent = AddAgent({0, 0, -20});
    agent.SetDestination({0, 0, 40});
    // At 300 metres the barrier is wider than the plain, so there is no way round it.
    auto& barrier =
        *Spawn(R"({"NavigationObstacle": {"size": [300, 2, 2]}})").Find<NavigationObstacle>();
    EXPECT_TRUE(PlayUntil([&] { return !agent.HasPath(); }, 30.0f));
    // The barrier's near face is at z = -1, and the agent stops a little short of it, with its
    // path dropped.
    EXPECT_NEAR(agent.Object().Position().z, -1.7f, 0.6f);

    agent.SetDestination({0, 0, 40});
    // The destination was given while the barrier still stood, so arriving shows that the way is
    // found anew once it has gone.
    barrier.SetEnabled(false);
    Play(20.0f);
    EXPECT_LT(Distance(agent.Object().Position(), {0, 0, 40}), 0.2f);
}

TEST_F(Paths, TheNearestPointCountsHeightAndGoesWithItsSurface) {
    SceneObject& surface = AddPlain();
    AddHouse({});
    AddHouse({50, 20, 0});
    const auto nearest = [](Vec3 point, float reach) {
        return Navigation::NearestPoint(point, reach, AgentKind::Walker);
    };
    // The house's wall is at z = 4 and the mesh begins a little beyond it, about 3.7 metres from
    // the point. A reach of 10 finds it and a reach of 3 does not.
    EXPECT_NEAR(nearest({0, 0, 1}, 10).value().z, 4.7f, 0.5f);
    EXPECT_FALSE(nearest({0, 0, 1}, 3));
    // From 9.5 metres up the distance is about 10.2, just over the reach, though it would be well
    // within it if measured flat.
    EXPECT_FALSE(nearest({0, 9.5f, 1}, 10));
    // This house's underside is at a height of 16.
    EXPECT_TRUE(nearest({50, 0, 0}, 1)) << "what hangs overhead is not in the way";

    // Far outside the plain, so it can take no destination and has to stay where it was put.
    NavigationAgent& lost = AddAgent({500, 0, 0});
    NavigationAgent& walker = AddAgent({20, 0, 0});
    EXPECT_FALSE(lost.SetDestination({20, 0, 0}));
    EXPECT_TRUE(walker.SetDestination({90, 0, 0}));
    DestroyNow(surface);
    Step(2);
    EXPECT_FALSE(walker.HasPath());
    EXPECT_FALSE(nearest({20, 0, 0}, 10));
    EXPECT_EQ(lost.Object().Position(), Vec3(500, 0, 0));
}

TEST_F(Paths, AHostileFileIsRefusedOrHarmless) {
    const std::string file = NavigationData::Survey({.heights = {64.0f, 2}}).Serialize();
    // Every shorter piece of the file, the empty one included, must be refused with an Error.
    for (std::size_t length = 0; length < file.size(); ++length) {
        EXPECT_THROW(NavigationData::Parse(file.substr(0, length), "file"), Error);
    }

    // Each kind's cells are a list of run lengths, which ends the file. These make speckles.
    for (const int longestRun : {2, 4, 9, 30}) {
        // The last two ints are the lists of the untouched file, a single run for each kind. They
        // are cut off, and longer lists for 64 by 64 and 128 by 128 cells are put in their place.
        std::string speckled = file.substr(0, file.size() - 2 * sizeof(int));
        for (int left : {64 * 64, 128 * 128}) {
            for (bool isOpen = false; left > 0; isOpen = !isOpen) {
                // Runs of one kind are a single cell and the others stay below longestRun, as
                // Range leaves out its maximum; with 2, the cells simply alternate. The limit of
                // what is left makes the runs add up to exactly the cells expected.
                const int run = std::min(isOpen ? Random().Range(1, longestRun) : 1, left);
                speckled.append(reinterpret_cast<const char*>(&run), sizeof run);
                left -= run;
            }
        }
        const auto data = NavigationData::Parse(speckled, "file");
        SceneObject& object = SceneObject::Create("Surface");
        object.Add<NavigationSurface>().SetFile(std::make_shared<NavigationFile>(data));
        NavigationAgent& agent = AddAgent({-20, 0, -20});
        // Speckled ground may or may not allow a path, so the result is ignored. What counts is
        // that the agent stays within the ground.
        agent.SetDestination({20, 0, 20});
        Play(5.0f);
        EXPECT_TRUE(data.Ground().Contains(agent.Object().Position()));
        DestroyNow(object);
    }
}

TEST_F(Paths, WhileAFrameWaitsForItsHolesThePicturesMayGoOn) {
    // Big and cluttered enough that cutting the holes takes far more than the pause between offers.
    AddSurface(NavigationData::Survey({.heights = {1024.0f, 513}}));
    for (int house = 0; house < 400; ++house) {
        // A grid of 20 by 20 houses, 45 metres apart, beginning at (-430, -430), each turned a
        // little further than the last.
        AddHouse({house % 20 * 45.0f - 430.0f, 0, house / 20 * 45.0f - 430.0f}, house * 7.0f);
    }
    struct Watcher : Tracked {
        int offers = 0;
        void Count() { ++offers; }
    } watcher;
    World::Current().WorkersBusy.Add(&watcher, &Watcher::Count);

    Step();
    EXPECT_GT(watcher.offers, 0);
    // The game sees the mesh whole, with the holes cut, in the very frame that waited for it.
    EXPECT_FALSE(Navigation::NearestPoint({-430, 0, -430}, 1.0f, AgentKind::Walker));
    // Midway between four houses the mesh is open. This shows that the point inside the first
    // house failed because of its hole and not for want of a mesh.
    ASSERT_TRUE(Navigation::NearestPoint({-408, 0, -408}, 1.0f, AgentKind::Walker));
}
