/*
 * Plays the transitions between screens frame by frame and checks that they end cleanly. The
 * fixture builds a canvas and screens whose segue class is chosen by name; a test starts a
 * transition, plays part of its time to look at it midway, then plays past its end. Many tests
 * finish with a shared check that no animation, vertex effect, borrowed segue or pending request
 * remains. Others look at how requests wait for each other, in which frame triggers are raised,
 * and whether a long random run leaves anything stuck.
 */
#include "engine/core/Random.h"
#include "engine/ui/graphics/Picture.h"
#include "game/velagui/application/SegueManager.h"
#include "game/velagui/segues/SegueKinds.h"
#include "support/VelaGuiTest.h"

#include <gmock/gmock.h>

namespace Zelkova {
namespace {

using engine::SceneObject;

// AddScreen puts "Segue" after such a name to get the component's class, so "Pop" becomes
// "PopSegue".
constexpr std::array Kinds = {"Appear",  "Bounce", "Empty", "Fade",    "Flip",  "Fold",  "Pop",
                              "Screech", "Shake",  "Slide", "Stretch", "Swing", "Toast", "Wipe"};

/// Names one class twice for the side that leaves, and one that is no animation for the other.
class CarelessSegue : public Segue {
public:
    void Begin() override {
        // The types are registered before the base class begins, because that is where the
        // animations are made from them. The count can then be read straight afterwards.
        RegisterFromAnimationType(engine::TypeOf<StretchAnimation>());
        RegisterFromAnimationType(engine::TypeOf<StretchAnimation>());
        RegisterToAnimationType(engine::TypeOf<engine::Picture>());
        Segue::Begin();
        animationCount = RunningAnimations().size();
    }

    std::size_t animationCount = 0;
};

class SeguesTest : public support::VelaGuiTest {
protected:
    static SceneObject& AddCanvas() {
        return Spawn(R"({"Canvas": {}, "Rectangle": {"size": [800, 600]}})");
    }

    // The position is off centre, so an animation that put a screen back at zero would be noticed.
    // The picture and the label supply the vertices that Shape compares.
    static ViewModel& AddScreen(SceneObject& canvas, const std::string& kind) {
        const std::string json = R"({"ViewModel": {}, "Picture": {}, "CanvasGroup": {},
            "Rectangle": {"size": [300, 200], "position": [20, 10]},
            "children": {"Title": {"Label": {"text": "Orders"}}},
            ")" + kind + R"(Segue": {"segueTime": 0.2}})";
        return *Spawn(json, &canvas).Find<ViewModel>();
    }

    /// Where its graphics' vertices are in the world.
    static std::vector<engine::Vec3> Shape(ViewModel& screen) {
        // World positions reveal a moved, turned or scaled object as well as bent vertices, but
        // they say nothing of transparency.
        std::vector<engine::Vec3> points;
        for (engine::Graphic* graphic : screen.FindAllBelow<engine::Graphic>()) {
            for (const engine::UiVertex& vertex : graphic->Mesh()) {
                points.push_back(graphic->Object().PointToWorld(vertex.position));
            }
        }
        return points;
    }

    static void ExpectNothingLeftOver() {
        // Inactive objects are searched as well, since a screen that has left is inactive and
        // could hide a remnant.
        constexpr auto All = engine::Inactive::Include;
        EXPECT_FALSE(engine::FindInScenes<VelaAnimation>(All));
        EXPECT_FALSE(engine::FindInScenes<VelaVertexEffect>(All));
        EXPECT_FALSE(VelaApplication::Instance().Find<Segue>());
        EXPECT_FALSE(VelaApplication::Instance().Find<SegueManager>()->HasPendingSegues());
        for (const ViewModel* screen : engine::FindAllInScenes<ViewModel>(All)) {
            EXPECT_FALSE(screen->IsTransitioning());
        }
    }
};

TEST_F(SeguesTest, EveryKindLeavesItsScreensAsAuthored) {
    for (const std::string kind : Kinds) {
        SCOPED_TRACE(kind);
        SceneObject& canvas = AddCanvas();
        ViewModel& home = AddScreen(canvas, kind);
        ViewModel& other = AddScreen(canvas, kind);
        // The target starts hidden, so the first transition has to bring it in. The shape is
        // measured after a frame has been run.
        other.Object().SetActive(false);
        Step();
        const auto authored = Shape(home);

        // Three trips there and back would let a small error in restoring the screen add up.
        for (int round = 0; round < 3; ++round) {
            home.TransitionTo(&other);
            Play(0.15f);
            // At 0.15 of 0.2 seconds the segue is still running. Three kinds leave the vertices
            // where they are. Both screens have the same JSON, so the first one's shape serves as
            // the measure for the other.
            const bool moves = kind != "Appear" && kind != "Empty" && kind != "Fade";
            EXPECT_EQ(Shape(other) != authored, moves);
            Play(0.25f);
            EXPECT_FALSE(home.Object().IsActiveSelf());
            other.TransitionTo(&home, true);
            Play(0.4f);
        }
        // Compared without tolerance: the authored values must be restored, not just approached.
        EXPECT_EQ(Shape(home), authored);
        EXPECT_EQ(home.Find<engine::CanvasGroup>()->Alpha(), 1.0f);
        ExpectNothingLeftOver();
    }
    EXPECT_TRUE(log.Problems().empty());
}

TEST_F(SeguesTest, AClassIsMadeOnceASideAndOneThatIsNoAnimationIsLoggedAndPassedOver) {
    Types().Add<CarelessSegue>();
    SceneObject& canvas = AddCanvas();
    ViewModel& home = AddScreen(canvas, "Careless");
    ViewModel& other = AddScreen(canvas, "Careless");
    home.TransitionTo(&other);
    // The segue has already begun when TransitionTo returns. Stretch was named twice but is made
    // once, and the picture type makes nothing, which leaves 1.
    EXPECT_EQ(home.Find<CarelessSegue>()->animationCount, 1u);
    EXPECT_TRUE(log.Contains("Failed to create animation of type ["));
    // The faulty registration must not keep the segue from running to its end.
    Play(0.3f);
    EXPECT_FALSE(home.Object().IsActiveSelf());
    ExpectNothingLeftOver();
}

TEST_F(SeguesTest, AnExtraOfAnotherClassKeepsItsOwnEdge) {
    SceneObject& canvas = AddCanvas();
    ViewModel& screen =
        *Spawn(R"({"ViewModel": {}, "Picture": {}, "Rectangle": {"size": [300, 200]},
        "ScreechSegue": {"segueTime": 0.2, "edge": "Right", "extraInAnimations": ["Slide"]}})",
               &canvas)
             .Find<ViewModel>();
    screen.Transition();
    // After one frame the slide has hardly moved, so the screen is still far out on the side it
    // comes from.
    Step();
    // A slide given the screech's edge would come in from the right.
    EXPECT_LT(engine::Rectangle::Of(screen.Object()).AnchoredPosition().x, -100.0f);
    Play(0.3f);
    EXPECT_EQ(engine::Rectangle::Of(screen.Object()).AnchoredPosition().x, 0.0f);
    ExpectNothingLeftOver();
}

TEST_F(SeguesTest, AnAnimationSegueLastsUntilItIsToldToEnd) {
    SceneObject& canvas = AddCanvas();
    ViewModel& home = AddScreen(canvas, "Animation");
    ViewModel& other = AddScreen(canvas, "Animation");
    home.TransitionTo(&other);
    EXPECT_FALSE(other.Find<engine::Graphic>()->IsEnabled());
    // Two seconds is ten times the segueTime that AddScreen sets, so time alone does not end this
    // kind. The graphic, disabled at the very start, has to be showing by now.
    Play(2);
    EXPECT_TRUE(other.IsTransitioning() && other.Find<engine::Graphic>()->IsEnabled());

    // The message goes to the screen that leaves, and the transition ends within a few frames of
    // it.
    SendByName(home.Object(), "OnSegueComplete");
    Step(3);
    EXPECT_FALSE(home.Object().IsActiveSelf());
    ExpectNothingLeftOver();
}

TEST_F(SeguesTest, ARequestWaitsForItsEndsAndItsSegueButHoldsBackNoOther) {
    SceneObject& canvas = AddCanvas();
    ViewModel& first = AddScreen(canvas, "Pop");
    ViewModel& borrower = AddScreen(canvas, "Pop");
    ViewModel& unrelated = AddScreen(canvas, "Pop");
    // The first screen is still coming in when it is told to leave, so that request waits. The
    // third request needs the same segue and waits behind it, while the last shares nothing with
    // them and starts at once.
    first.Transition();
    first.TransitionOut();
    borrower.Transition(first.Find<Segue>());
    unrelated.Transition();
    EXPECT_FALSE(borrower.IsTransitioning());
    EXPECT_TRUE(unrelated.IsTransitioning());

    // Coming in and going out take 0.2 seconds each, so a second is ample. The first screen must
    // have left before its segue is lent out.
    EXPECT_TRUE(PlayUntil([&] { return borrower.IsTransitioning(); }, 1.0f));
    EXPECT_FALSE(first.Object().IsActiveSelf());
}

TEST_F(SeguesTest, AStormOfTransitionsAndSceneChangesLeavesNothingStuck) {
    engine::RandomSource random(7);
    SceneObject& kept = AddCanvas();
    engine::Scenes::KeepAcrossLoads(kept);
    engine::Ref<SceneObject> passing;
    for (int turn = 0; turn < 1500; ++turn) {
        // A scene load destroys this canvas and empties the reference, while the kept canvas and
        // its screens live on. Transitions can therefore run between screens that survive and
        // screens that do not.
        if (!passing) passing = &AddCanvas();
        // Collected anew each turn, because the turn before may have destroyed some of them.
        auto screens = engine::FindAllInScenes<ViewModel>(engine::Inactive::Include);
        const auto pick = [&](const auto& items) {
            return items[static_cast<std::size_t>(random.Range(0, static_cast<int>(items.size())))];
        };
        // With fewer than six screens one is added, so the other actions always have something to
        // pick from. Numbers from 10 up do nothing but let a frame pass.
        const int action = screens.size() < 6 ? 0 : random.Range(1, 40);
        if (action == 0) AddScreen(turn % 2 ? kept : *passing, pick(Kinds));
        if (action == 1) LoadScene("{}");
        if (action == 2 || action == 3) pick(screens)->DestroyView();
        // Takes away a segue that may be in use at that moment. A screen that has lost its segue
        // earlier is left alone.
        if (Segue* const segue = action == 4 ? pick(screens)->Find<Segue>() : nullptr)
            Destroy(*segue);
        // Both ends are drawn independently, so a screen may be asked to go to itself or to one
        // that is already moving.
        if (action >= 5 && action < 10) pick(screens)->TransitionTo(pick(screens), turn % 2);
        Step();
    }
    Play(30.0f);
    ExpectNothingLeftOver();
    EXPECT_TRUE(log.Problems().empty());
}

TEST_F(SeguesTest, AManagedViewModelFollowsItsStateAndWaitsForItsTurnOnce) {
    SceneObject& canvas = Spawn(R"({"Canvas": {}, "ViewModel": {}, "children": {"Blocker": {},
        "Panel": {"ViewModel": {"activateStates": ["Open"], "activateOnlyAfter": ["Blocker"]},
                  "PopSegue": {"segueTime": 0.1}}}})");
    ViewModel& panel = *canvas.Child(1).Find<ViewModel>();
    Play(0.5f);
    EXPECT_FALSE(panel.Object().IsActiveSelf());

    int arrivals = 0;
    panel.WillTransitionIn.Add(&panel, [&] { ++arrivals; });
    // The state is set on the parent view model, and the panel follows it. The blocker is still
    // active, so the panel has to wait and no arrival may be counted yet.
    canvas.Find<ViewModel>()->SetStateActive("Open", true);
    Play(0.5f);
    EXPECT_EQ(arrivals, 0);
    canvas.Child(0).SetActive(false);
    Play(0.5f);
    // The panel arrives once the blocker is inactive, and the half second leaves time for a
    // repeated arrival to show up.
    EXPECT_EQ(arrivals, 1);
    EXPECT_TRUE(panel.Object().IsActiveSelf());
}

/// Notes in which frame each trigger of a view model was raised.
class TriggerLog : public engine::Component, public IViewModelListener {
public:
    void OnRaiseMessageToChildViewModels(std::string_view, const engine::Value&) override {}
    // The frame number is stored with the tag, so a test can tell when a trigger came and not just
    // in what order.
    void OnRaiseTrigger(std::string_view tag, const engine::Value&) override {
        raised.emplace_back(tag, engine::Time::Frame());
    }
    void OnRaisePropertyChanged(std::string_view, const engine::Value&) override {}

    std::vector<std::pair<std::string, std::int64_t>> raised;
};

TEST_F(SeguesTest, AFadeShowsEachShareInItsOwnFrameAndEndsInTheFrameThatShowsItWhole) {
    SceneObject& canvas = AddCanvas();
    ViewModel& screen = *Spawn(R"({"ViewModel": {}, "Rectangle": {"size": [300, 200]},
        "FadeSegue": {"segueTime": 0.5}})",
                               &canvas)
                             .Find<ViewModel>();
    screen.Object().SetActive(false);
    Types().Add<TriggerLog>();
    auto& triggers = screen.Object().Add<TriggerLog>();
    // The listener has to be in place before the transition, since the first trigger is raised in
    // the same frame as the call.
    screen.AddListener(triggers);

    // A quarter of the segue's 0.5 seconds, and exact in binary, so the shares 0.25, 0.5 and 0.75
    // can be compared without tolerance.
    constexpr double FrameSeconds = 0.125;
    world.Step(FrameSeconds);
    const std::int64_t first = engine::Time::Frame();
    screen.Transition();
    std::vector<float> alphas;
    std::vector<bool> actives;
    for (int frame = 0; frame <= 5; ++frame) {
        if (frame > 0) world.Step(FrameSeconds);
        // The screen's JSON has no canvas group, so one is added if there is none to read.
        alphas.push_back(screen.Object().FindOrAdd<engine::CanvasGroup>().Alpha());
        actives.push_back(screen.Object().IsActiveSelf());
    }
    // In the frame of the call the share is 0 and the object is still inactive, although the begin
    // trigger has been raised. The fourth frame after it shows the screen whole and raises the end
    // trigger. The last sample checks that nothing changes afterwards.
    EXPECT_THAT(alphas, testing::ElementsAre(0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 1.0f));
    EXPECT_THAT(actives, testing::ElementsAre(false, true, true, true, true, true));
    EXPECT_THAT(triggers.raised, testing::ElementsAre(testing::Pair("SegueInBegin", first),
                                                      testing::Pair("SegueInEnd", first + 4)));
}

/// Counts the beginnings of its segues.
class CountingViewModel : public ViewModel {
public:
    static void Describe(engine::TypeBuilder<CountingViewModel>& type) {
        type.Extends<ViewModel>();
    }

    void HandleSegueBegin() override {
        // The base class still does its own work, so counting does not alter how the segue runs.
        ViewModel::HandleSegueBegin();
        ++begun;
    }

    int begun = 0;
};

TEST_F(SeguesTest, AShowingTriggerOnItsOwnViewModelBringsItInOnceAndNoHookRepeatsARunningSegue) {
    Types().Add<CountingViewModel>();
    SceneObject& canvas = AddCanvas();
    // The badge is shown by the tag that a view model raises when its own segue begins. Its
    // arrival thus raises the very trigger that brings it in, and an answer to that would push the
    // count past one.
    SceneObject& parent = Spawn(R"({"CountingViewModel": {}, "Rectangle": {"size": [300, 200]},
        "PopSegue": {"segueTime": 0.1}, "children": {"Badge": {"CountingViewModel": {},
            "Rectangle": {"size": [50, 50]}, "FadeSegue": {"segueTime": 0.1},
            "ActiveTriggerBinding": {"bindingTag": "SegueInBegin", "_useSegues": true}}}})",
                                &canvas);
    auto& screen = *parent.Find<CountingViewModel>();
    auto& badge = *parent.Child(0).Find<CountingViewModel>();
    // The binding hides the badge in the first frame, before anything has raised its tag.
    Step();
    EXPECT_FALSE(badge.Object().IsActiveSelf());

    screen.Transition();
    // Two seconds is twenty times a segue's length, which gives an unwanted second beginning time
    // to appear in either count.
    Play(2.0f);
    EXPECT_EQ(screen.begun, 1);
    EXPECT_EQ(badge.begun, 1);
    EXPECT_TRUE(badge.Object().IsActiveInHierarchy());
    ExpectNothingLeftOver();
}

} // namespace
} // namespace Zelkova
