/*
 * Drives a small world frame by frame and checks when components get their hooks, how routines
 * run, and what becomes of objects when they are destroyed, moved or left behind by a scene
 * change. Spy components and systems append to one shared list of events, which a test takes and
 * compares after each step. Hooks appear there as "A.created", phases of the frame as bare
 * numbers, so one list shows how the two interleave. The later tests cover searches, structure
 * versions, poses and scene loading, for the most part through return values rather than events.
 */
#include "engine/scene/Lifecycle.h"
#include "engine/scene/content/Template.h"
#include "support/WorldTest.h"

#include <gmock/gmock.h>

namespace engine {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Outlives the single test, so the fixture empties it before each one.
std::vector<std::string> events;

// Leaves the list empty, so that each check sees just what happened since the one before.
std::vector<std::string> TakeEvents() {
    return std::exchange(events, {});
}

/// Records its hooks as "Name.hook", and destroys its object in the one named by "diesIn".
class Spy : public Component {
public:
    static void Describe(TypeBuilder<Spy>& type) { type.Setting("diesIn", &Spy::_diesIn); }

    // Runs up to its first wait within StartRoutine, so the first "step" is noted before any frame
    // passes. It has no end of its own and stops when its object is deactivated or destroyed.
    Routine Count(float pause) {
        while (true) {
            Note("step");
            co_await Seconds(pause);
        }
    }

private:
    void OnCreated() override { Note("created"); }
    void OnActivated() override { Note("activated"); }
    void OnFirstFrame() override { Note("first"); }
    void OnDeactivated() override { Note("deactivated"); }
    void OnDestroyed() override { Note("destroyed"); }

protected:
    void Note(const std::string& hook) {
        events.push_back(Object().Name() + "." + hook);
        // The event is stored before the object goes, so "A.frame" precedes the "A.deactivated"
        // that it brings about. Keep this last: the component may be gone once DestroyNow returns.
        if (hook == _diesIn) DestroyNow(Object());
    }

private:
    std::string _diesIn;
};

// Kept apart from Spy, so that tests of the other hooks are not flooded with events from every
// frame.
class FrameSpy : public Spy {
    void OnPhysicsStep() override { Note("physics"); }
    void OnFrame() override { Note("frame"); }
    void OnLateFrame() override { Note("late"); }
};

/// A second base, which lies at an offset within the component.
struct Labelled {
    virtual ~Labelled() = default;
    virtual std::string Label() const = 0;
};

class LabelledSpy : public Spy, public Labelled {
    std::string Label() const override { return Object().Name(); }
};

/// One of many classes that each hold their second base at an offset of their own.
template <int Number>
class NumberedSpy : public Spy, public Labelled {
    std::string Label() const override { return std::to_string(Number); }

    [[maybe_unused]] char _padding[Number + 1] = {};
};

template <StartOrder Order>
struct EarlySpy : Spy {
    static void Describe(TypeBuilder<EarlySpy>& type) { type.Starts(Order); }
};
// Templates have no simple name to write in JSON, so these two give each start order a class that
// a scene can refer to.
struct GroundSpy : EarlySpy<StartOrder::Ground> {};
struct RootSpy : EarlySpy<StartOrder::SceneRoot> {};

struct PhaseSpy : System {
    void Run(Phase phase) override { events.push_back(std::to_string(static_cast<int>(phase))); }
};

/// Keeps its `Run` private, out of the world's sight.
class HiddenPhaseSpy : public System {
    void Run(Phase phase) override { events.push_back(std::to_string(static_cast<int>(phase))); }
};

// Keeps the base Run, which the world must notice and not call, as its busy time of exactly zero
// shows.
struct IdleSystem : System {};

class LifecycleTest : public support::WorldTest {
protected:
    LifecycleTest() {
        // Lists the classes that the JSON in these tests names. NumberedSpy is absent because it
        // is added from code alone.
        Types().Add<Spy, FrameSpy, LabelledSpy, GroundSpy, RootSpy>();
        events.clear();
    }

    // Takes the new spy past its creation, activation and first frame, so that a test begins with
    // a quiet list. The step moves the whole world on, and the clearing drops the events of other
    // spies too.
    Spy& Started(const std::string& name) {
        Spy& spy = SceneObject::Create(name).Add<Spy>();
        Step();
        events.clear();
        return spy;
    }
};

TEST_F(LifecycleTest, CreationIsImmediateAndTheFirstFrameWaitsForAnActiveObject) {
    SceneObject& object = Spawn(R"({"name": "A", "Spy": {},
                                    "children": {"B": {"active": false, "Spy": {}}}})");
    // B has not even been created, because its object is inactive.
    EXPECT_THAT(TakeEvents(), ElementsAre("A.created", "A.activated"));

    object.SetActive(false);
    Step();
    // B is now active itself but still lies below an inactive object, so it gets no hook. A has
    // lost its chance of a first frame for now as well.
    object.Child(0).SetActive(true);
    EXPECT_THAT(TakeEvents(), ElementsAre("A.deactivated"));

    object.SetActive(true);
    Step(2);
    // Everything below A is created before anything is activated, and the second of the two frames
    // brings no second "first".
    EXPECT_THAT(TakeEvents(),
                ElementsAre("B.created", "A.activated", "B.activated", "A.first", "B.first"));
}

TEST_F(LifecycleTest, ASceneStartsWithItsGroundThenItsRootThenAllElse) {
    // The file lists the objects in the reverse of the expected order, so the result cannot come
    // from their position. The disabled spy is still created, but neither activated nor given a
    // first frame.
    LoadScene(R"({"children": {"A": {"Spy": {"enabled": false}}, "R": {"RootSpy": {}},
                               "G": {"GroundSpy": {}}}})");
    Step();
    EXPECT_THAT(TakeEvents(), ElementsAre("G.created", "G.activated", "R.created", "R.activated",
                                          "A.created", "G.first", "R.first"));
}

TEST_F(LifecycleTest, AFrameRunsInItsFixedOrder) {
    World::Get<PhaseSpy>();
    auto& spy = SceneObject::Create("A").Add<FrameSpy>();
    spy.StartRoutine(spy.Count(0));
    // Asked for before the frame begins, yet the object still goes through the whole frame and
    // leaves after its late hook.
    Destroy(spy.Object());
    events.clear();
    // Slightly more than the 0.02 seconds of a physics step, so this frame holds exactly one.
    world.Step(0.021);
    EXPECT_THAT(TakeEvents(),
                ElementsAre("0", "A.first", "A.physics", "1", "2", "3", "A.frame", "A.step", "4",
                            "A.late", "A.deactivated", "A.destroyed", "5", "6"));
}

TEST_F(LifecycleTest, ASystemRunsInEveryPhaseUnlessItKeepsTheBaseRun) {
    World::Get<HiddenPhaseSpy>();
    const System& idle = World::Get<IdleSystem>();
    world.Step(0.021);
    EXPECT_THAT(TakeEvents(), ElementsAre("0", "1", "2", "3", "4", "5", "6"));
    EXPECT_EQ(idle.BusySeconds(), 0.0);
}

TEST_F(LifecycleTest, PhysicsStepsFiftyTimesASecond) {
    SceneObject::Create("A").Add<FrameSpy>();
    Play(3);
    // 3 seconds at 50 steps each make 150, however the frames fall.
    EXPECT_EQ(std::ranges::count(events, "A.physics"), 150);
}

TEST_F(LifecycleTest, DestructionWaitsForTheEndOfTheFrameAndHappensOnce) {
    const Ref<Spy> spy = &Started("A");
    // Destroying the object twice and then its component as well must still give one pair of
    // closing hooks.
    Destroy(spy->Object());
    Destroy(spy->Object());
    Destroy(*spy);
    // Until the frame ends, the doomed spy can still be found and used.
    EXPECT_EQ(FindInScenes<Spy>(), spy);
    Step();
    EXPECT_FALSE(spy);
    EXPECT_THAT(TakeEvents(), ElementsAre("A.deactivated", "A.destroyed"));
    // A newcomer that takes over the slot is not the old target.
    Started("B");
    EXPECT_FALSE(spy);
}

TEST_F(LifecycleTest, AnObjectMayDestroyItselfInAnyHook) {
    for (const std::string hook :
         {"created", "activated", "first", "physics", "frame", "late", "deactivated"}) {
        // The plain Spy beside the dying one shows that a neighbour is destroyed if and only if it
        // was created, even when the object goes halfway through its creation.
        const Ref<SceneObject> object =
            &Spawn(R"({"name": "A", "FrameSpy": {"diesIn": ")" + hook + R"("}, "Spy": {}})");
        // Three frames, since the physics hook does not come in each of them.
        Step(3);
        // The "deactivated" case needs this push; in the others the object should be gone already.
        if (object) object->SetActive(false);
        Step();
        EXPECT_FALSE(object) << hook;
        EXPECT_EQ(std::ranges::count(events, "A.created"),
                  std::ranges::count(events, "A.destroyed"))
            << hook;
    }
    EXPECT_THAT(log.Problems(), IsEmpty());
}

TEST_F(LifecycleTest, RoutinesResumeInALaterFrameInTheOrderTheyWaited) {
    Spy& slow = Started("Slow");
    Spy& fast = Started("Fast");
    fast.StartRoutine(fast.Count(0));
    slow.StartRoutine(slow.Count(0.3f));
    EXPECT_THAT(TakeEvents(), ElementsAre("Fast.step", "Slow.step"));
    Step(17);
    // Slow needs 0.3 seconds, which 17 frames do not quite reach and the eighteenth does.
    EXPECT_EQ(TakeEvents(), std::vector<std::string>(17, "Fast.step"));
    Step();
    // Slow has waited since the start, while Fast began its present wait a frame ago, so Slow goes
    // first although it was started second.
    EXPECT_THAT(TakeEvents(), ElementsAre("Slow.step", "Fast.step"));
}

TEST_F(LifecycleTest, RoutinesEndWithTheirObjectButNotWhenTheComponentIsDisabled) {
    Spy& spy = Started("A");
    const RoutineHandle routine = spy.StartRoutine(spy.Count(0));
    spy.SetEnabled(false);
    Step();
    EXPECT_TRUE(routine.IsRunning());

    spy.Object().SetActive(false);
    // An inactive object takes no new routine, and the handle says so at once.
    EXPECT_FALSE(spy.StartRoutine(spy.Count(0)).IsRunning());
    spy.Object().SetActive(true);
    events.clear();
    // Activating the object again must not revive the old routine, so this frame leaves no "step".
    Step();
    EXPECT_FALSE(routine.IsRunning());
    EXPECT_THAT(events, IsEmpty());
}

// With a null object the access after the wait throws, which the exception test uses to fail in a
// later frame rather than at the start.
Routine Deactivate(Ref<SceneObject> object) {
    co_await NextFrame();
    object->SetActive(false);
    events.push_back("rest of the step");
}

// Its "after" shows whether the outer routine went on once the inner one had ended.
Routine Outer(Routine inner) {
    co_await inner;
    events.push_back("after");
}

Routine Await(RoutineHandle other) {
    co_await other;
    events.push_back("awaited");
}

TEST_F(LifecycleTest, ARoutineThatEndsItselfFinishesOnlyItsStepAndCanBeAwaited) {
    Spy& host = Started("Host");
    Spy& watcher = Started("Watcher");
    const RoutineHandle routine = host.StartRoutine(Outer(Deactivate(&host.Object())));
    watcher.StartRoutine(Await(routine));
    Step(2);
    // The routine runs on to its next wait although its host is inactive, but the outer one does
    // not resume, so "after" is missing. The watcher wakes all the same: being cut off counts as
    // an end.
    EXPECT_THAT(TakeEvents(), ElementsAre("Host.deactivated", "rest of the step", "awaited"));

    // Waiting for a routine that has already ended takes no frame, so the whole chain completes
    // inside StartRoutine.
    EXPECT_FALSE(watcher.StartRoutine(Outer(Await(routine))).IsRunning());
    EXPECT_THAT(TakeEvents(), ElementsAre("awaited", "after"));
}

TEST_F(LifecycleTest, AnExceptionEndsOnlyItsRoutine) {
    Started("A").StartRoutine(Outer(Deactivate(nullptr)));
    Step(2);
    // The exception passes through the waiting outer routine too, so "after" is never noted.
    EXPECT_THAT(events, IsEmpty());
    EXPECT_TRUE(log.Contains("Exception in a routine"));
}

TEST_F(LifecycleTest, WhatAnObjectHeldIsCountedUntilItIsGone) {
    const Lifecycle& lifecycle = World::Get<Lifecycle>();
    const auto counts = [&] {
        return std::tuple(Tracked::CountLive(), lifecycle.CountListedHooks(),
                          lifecycle.CountWaitingRoutines());
    };
    Step();
    const auto [tracked, hooks, routines] = counts();

    SceneObject& object = Spawn(R"({"name": "A", "FrameSpy": {}, "children": {"B": {"Spy": {}}}})");
    // A holds a FrameSpy, which is found here through its base class.
    Spy& spy = *object.Find<Spy>();
    // A pause of one second outlasts the two frames below, so the routine still counts as waiting.
    spy.StartRoutine(spy.Count(1));
    // A component leaves the list of a hook that it turns out not to have once that hook has run,
    // and the physics step does not run in every frame.
    Step(2);
    // Two objects and their components; the physics step, frame and late frame of the one.
    EXPECT_EQ(counts(), std::tuple(tracked + 4, hooks + 3, routines + 1));

    Destroy(object);
    Step(2);
    EXPECT_EQ(counts(), std::tuple(tracked, hooks, routines));
}

TEST_F(LifecycleTest, SearchesMatchBaseClassesInHierarchyOrder) {
    SceneObject& root = Spawn(R"({"name": "A", "Spy": {}, "children": {
        "B": {"active": false, "Spy": {}, "children": {"C": {"FrameSpy": {}}}}, "D": {"Spy": {}}}})");
    const auto names = [](const std::vector<Spy*>& spies) {
        std::string text;
        for (const Spy* spy : spies) {
            text += spy->Object().Name();
        }
        return text;
    };
    // The search starts with the object itself. C is left out because B above it is inactive,
    // though C's own flag was never cleared.
    EXPECT_EQ(names(root.FindAllBelow<Spy>()), "AD");
    EXPECT_EQ(names(root.FindAllBelow<Spy>(Inactive::Include)), "ABCD");
    EXPECT_EQ(names(root.FindChild("B/C")->FindAllAbove<Spy>()), "A");
    // Upward searches also begin at the object itself and go towards the root.
    EXPECT_EQ(names(root.FindChild("B/C")->FindAllAbove<Spy>(Inactive::Include)), "CBA");
    root.FindChild("D")->SetSiblingIndex(0);
    EXPECT_EQ(names(root.FindAllBelow<Spy>(Inactive::Include)), "ADBC");
}

TEST_F(LifecycleTest, SearchesReachASecondBaseAndKeepMissing) {
    SceneObject& root = Spawn(R"({"name": "A", "Spy": {}, "LabelledSpy": {}, "children": {
        "B": {"FrameSpy": {}, "LabelledSpy": {}}}})");
    // The second time round, the answers are the ones remembered from the first.
    for (int round = 0; round < 2; ++round) {
        const std::vector<Labelled*> found = root.FindAllBelow<Labelled>();
        ASSERT_EQ(found.size(), 2u);
        // The cast moves the pointer to the Labelled part, so a search that returned the address
        // of the component unchanged would fail here.
        EXPECT_EQ(found[0], dynamic_cast<Labelled*>(root.Find<LabelledSpy>()));
        EXPECT_EQ(found[0]->Label() + found[1]->Label(), "AB");
        // The root has no FrameSpy, though its child does. A miss remembered for one class must
        // not hide the hit in another.
        EXPECT_EQ(root.Find<FrameSpy>(), nullptr);
        EXPECT_EQ(root.FindBelow<FrameSpy>()->Object().Name(), "B");
    }
}

TEST_F(LifecycleTest, TheStructureVersionTellsOfChangesBelowAnObject) {
    SceneObject& root = Spawn(R"({"children": {"A": {"children": {"A1": {}}}, "B": {}}})");
    SceneObject& a = *root.FindChild("A");
    SceneObject& a1 = *root.FindChild("A/A1");
    SceneObject& b = *root.FindChild("B");
    // The changes build on one another: A1 can move to index 1 because A2 was added before, and it
    // returns below A so that its destruction is a change there too.
    const std::pair<std::string_view, std::function<void()>> changes[] = {
        {"a child", [&] { SceneObject::Create("A2", &a); }},
        {"a component", [&] { a1.Add<Spy>(); }},
        {"a new order", [&] { a1.SetSiblingIndex(1); }},
        {"a move away", [&] { a1.SetParent(&b); }},
        {"a move back", [&] { a1.SetParent(&a); }},
        {"a destruction", [&] { Destroy(a1); }}};
    for (const auto& [change, make] : changes) {
        const std::uint64_t before = root.StructureVersion();
        const std::uint64_t aBefore = a.StructureVersion();
        make();
        // Destroy takes effect at the end of a frame, so the version is compared after one.
        Step();
        EXPECT_NE(root.StructureVersion(), before) << change;
        EXPECT_NE(a.StructureVersion(), aBefore) << change;
    }

    // Activity and position are not part of the structure, so they leave the version alone.
    const std::uint64_t before = root.StructureVersion();
    a.SetActive(false);
    a.SetPosition({1, 2, 3});
    EXPECT_EQ(root.StructureVersion(), before);
    const std::uint64_t bBefore = b.StructureVersion();
    a.Add<Spy>();
    // A change below A counts for A and the root above it, but not for its sibling B.
    EXPECT_EQ(b.StructureVersion(), bBefore);
}

TEST_F(LifecycleTest, SearchesKeepTheirAnswersAcrossManyClasses) {
    SceneObject& root = SceneObject::Create("Root");
    // Adds the classes in the order 0 to 149, so that the index in a search result equals the
    // expected label.
    [&]<int... Numbers>(std::integer_sequence<int, Numbers...>) {
        (root.Add<NumberedSpy<Numbers>>(), ...);
    }
    (std::make_integer_sequence<int, 150>());
    // Enough pairs of classes to outgrow what is remembered at first, checked before and after.
    for (int round = 0; round < 2; ++round) {
        const std::vector<Labelled*> labelled = root.FindAll<Labelled>();
        const std::vector<Spy*> spies = root.FindAll<Spy>();
        ASSERT_EQ(labelled.size(), 150u);
        ASSERT_EQ(spies.size(), 150u);
        for (std::size_t index = 0; index < labelled.size(); ++index) {
            EXPECT_EQ(labelled[index]->Label(), std::to_string(index));
            EXPECT_EQ(labelled[index], dynamic_cast<Labelled*>(spies[index]));
        }
        // A third wanted class brings the pairs to 3 * 150 = 450, and here each answer is a miss.
        EXPECT_THAT(root.FindAll<FrameSpy>(), IsEmpty());
    }
}

TEST_F(LifecycleTest, ReparentingKeepsOnePoseOrTheOther) {
    SceneObject& parent = Spawn(R"({"position": [10, 0, 0], "rotation": [0, 90, 0], "scale": 2})");
    SceneObject& object = Spawn(R"({"position": [0, 0, 1]})");
    object.SetParent(&parent, Keep::LocalPose);
    // The local (0, 0, 1) is doubled to (0, 0, 2), turned to (2, 0, 0) and moved by 10 along x.
    EXPECT_LT(Distance(object.Position(), {12, 0, 0}), 1e-4f);
    parent.SetPosition({0, 5, 0});
    object.SetParent(nullptr);
    // Without a Keep argument the world pose stays, so the former offset of 2 and the doubled
    // scale become the object's own.
    EXPECT_LT(Distance(object.LocalPosition(), {2, 5, 0}), 1e-4f);
    EXPECT_EQ(object.LocalScale(), Vec3(2));

    object.SetParent(&parent);
    parent.SetParent(&object);
    // The parent may not hang below its own child, so the call changes nothing.
    EXPECT_FALSE(parent.Parent());
}

TEST_F(LifecycleTest, AHeldSceneRunsNoHookAndKeptObjectsOutliveTheOldOne) {
    AddFile("scenes/Next.json", R"({"children": {"New": {"Spy": {}}}})");
    Started("Old");
    const Ref<SceneObject> kept = &SceneObject::Create("Child", &SceneObject::Create("Kept"));
    // The reference is to the child, while its parent is the one kept: a kept object brings along
    // all that lies below it.
    Scenes::KeepAcrossLoads(*kept->Parent());

    const auto load = Scenes::Load("Next");
    load->SetHeld(true);
    Play(1);
    // A held load stops at 0.9, and the old scene goes on undisturbed.
    EXPECT_EQ(load->Progress(), 0.9f);
    EXPECT_THAT(events, IsEmpty());

    load->SetHeld(false);
    Step();
    // The old scene is taken down before the new one is created, and the new one has its first
    // frame in the same step.
    EXPECT_THAT(TakeEvents(), ElementsAre("Old.deactivated", "Old.destroyed", "New.created",
                                          "New.activated", "New.first"));
    EXPECT_TRUE(kept);
    // The clock runs on through the change of scene and does not start again at zero.
    EXPECT_GT(Time::Now(), 1);
}

TEST_F(LifecycleTest, AddedScenesLiveSideBySideAndAFailedLoadChangesNothing) {
    AddFile("scenes/Extra.json", R"({"children": {"B": {"Spy": {}}}})");
    Scene& first = LoadScene(R"({"children": {"A": {"Spy": {}}}})");
    Scenes::Load("Extra", LoadMode::Add);
    // This load would replace the scenes if it succeeded, so the two spies below show that a
    // failure takes nothing down.
    const auto missing = Scenes::Load("Missing");
    Step();
    EXPECT_TRUE(missing->HasFailed());
    EXPECT_EQ(&Scenes::Active(), &first);
    EXPECT_EQ(FindAllInScenes<Spy>().size(), 2u);

    Scenes::SetActive(*Scenes::Find("Extra"));
    // New objects go to the active scene, here the added one, not the one loaded first.
    EXPECT_EQ(SceneObject::Create("C").GetScene()->Name(), "Extra");
}

} // namespace
} // namespace engine
