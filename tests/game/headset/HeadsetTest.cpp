/*
 * Plays the game through the OpenXR loader against a runtime whose head, hands and session states
 * the tests set by hand. A test calls Start, which builds session, renderer and loop in that
 * order, then runs frames with Play or PlayUntil and works the controllers through Press, PressAt
 * and Click. Results are read from the scene, from the runtime's frame counter or from the
 * pictures captured for each eye. When a test ends, the loop is shut down first and then neither
 * the runtime nor the validation layer may have complained.
 */
#include "apps/launch/GameSession.h"
#include "engine/core/Error.h"
#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "engine/render/Renderer.h"
#include "engine/render/Surface.h"
#include "engine/render/assets/Image.h"
#include "engine/render/components/Camera.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/content/Template.h"
#include "engine/ui/events/VrPointer.h"
#include "engine/ui/text/Label.h"
#include "engine/ui/widgets/ScrollView.h"
#include "engine/xr/HeadsetLoop.h"
#include "game/battle/units/Unit.h"
#include "game/headset/TestRuntime.h"
#include "game/input/Reticle.h"
#include "game/scenario/ScenarioState.h"
#include "game/screens/battle/AfterActionReport.h"
#include "game/screens/battle/Markers.h"
#include "game/screens/battle/QuitPanels.h"
#include "game/screens/menu/Leaderboard.h"
#include "game/shell/Messages.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"
#include "support/VirtualDisplay.h"

#include <gmock/gmock.h>

#include <cstring>

namespace Zelkova {
namespace {

using namespace engine;
using support::TestRuntime;

/// The whole game, through the real loader and its validation layer, in the test runtime.
class HeadsetTest : public testing::Test {
protected:
    HeadsetTest() {
        // The loader and its layers read these variables when an instance is created, so they are
        // set before Start makes the loop.
        setenv("XR_RUNTIME_JSON", (Files::ProgramFolder() / "test_runtime.json").c_str(), true);
        setenv("XR_ENABLE_API_LAYERS", "XR_APILAYER_LUNARG_core_validation", true);
        setenv("XR_CORE_VALIDATION_EXPORT_TYPE", "text", true);
        setenv("XR_CORE_VALIDATION_FILE_NAME", (folder / "validation.txt").c_str(), true);
        // The runtime is one object shared by all tests. Assigning a whole new value also puts
        // every field not named here back to its default.
        runtime = {.wantsPictures = false};
    }

    ~HeadsetTest() override {
        // Shutting down makes OpenXR calls of its own, so the loop goes before the complaints and
        // the validation file are read. It also still needs the renderer at this point.
        loop.reset();
        EXPECT_THAT(runtime.complaints, testing::IsEmpty());
        EXPECT_EQ(Files::Exists(folder / "validation.txt") ? Files::Read(folder / "validation.txt")
                                                           : "",
                  "");
    }

    // Must be called before anything that runs frames. A fixed seed and a temporary data folder
    // make runs alike and keep them apart from a player's own data.
    void Start(const std::string& scene,
               double loadingFrameSeconds = HeadsetLoop::LoadingFrameSeconds) {
        session.emplace(LaunchOptions{.scene = scene, .seed = 1, .dataFolder = folder.Path()});
        renderer.emplace();
        loop.emplace(*renderer, loadingFrameSeconds);
        // Gives the scene time to load and settle before the test acts.
        Play(2.5f);
    }

    // Looks at the condition before each frame and once more at the end, so it runs no frame if
    // the condition already holds and still notices one met by the last frame. The condition is
    // called many times and should change nothing.
    bool PlayUntil(const std::function<bool()>& condition, float seconds) {
        for (const float end = Time::Now() + seconds; !condition() && Time::Now() < end;) {
            // An ended session is an error here. Tests that expect the end call RunFrame
            // themselves.
            if (!loop->RunFrame()) throw Error("The headset has ended the game");
        }
        return condition();
    }
    void Play(float seconds) {
        PlayUntil([] { return false; }, seconds);
    }

    // Holds the button for 0.05 s and lets go for as long, so that frames see both the press and
    // the release.
    void Press(bool& button) {
        for (const bool isHeld : {true, false}) {
            button = isHeld;
            Play(0.05f);
        }
    }

    // Turns the hand so that its ray passes through a point in the world, then clicks. Controller
    // poses are relative to the camera's parent, so the point is first taken into that space.
    void PressAt(Vec3 point, TestRuntime::Hand& hand) {
        const XrVector3f& from = hand.aim.position;
        const Vec3 target = Camera::Main()->Object().Parent()->PointToLocal(point);
        // OpenXR looks along -z and the game along +z. Mirroring z negates z in a position, but x
        // and y in a rotation, as the next line does on the way back.
        const Quat aim = LookRotation(target - Vec3(from.x, from.y, -from.z));
        hand.aim.orientation = {-aim.x, -aim.y, aim.z, aim.w};
        // The ray has to reach its new direction before the click, or the press would land where
        // the hand pointed earlier.
        Play(0.05f);
        Press(hand.click);
    }
    void PressAt(Vec3 point) { PressAt(point, runtime.right); }

    void Click(const std::string& text, TestRuntime::Hand& hand) {
        // Gives a panel opened by the step before time to show its labels.
        Play(0.6f);
        for (Label* label : FindAllInScenes<Label>()) {
            // Needs the whole text to match and presses the first label that does.
            if (label->ShownText() == text)
                return PressAt(label->GetRectangle().WorldCenter(), hand);
        }
        ADD_FAILURE() << "Nothing is labelled " << text;
    }
    void Click(const std::string& text) { Click(text, runtime.right); }

    /// Also saved beside the test, for people to look at.
    std::array<Image, 2> CaptureEyes(const std::string& name) {
        // Asks for a single frame, so exactly one RunFrame follows before the pixels are read.
        runtime.capturesNextFrame = true;
        loop->RunFrame();
        std::array<Image, 2> eyes;
        for (const int eye : {0, 1}) {
            eyes[eye] = Image({TestRuntime::EyeWidth, TestRuntime::EyeHeight});
            // Copies raw bytes, so the image is made in the runtime's eye size to have room for
            // them.
            std::memcpy(static_cast<void*>(eyes[eye].Pixels().data()),
                        runtime.eyePixels[eye].data(), runtime.eyePixels[eye].size());
            Files::Write(name + (eye == 0 ? "-left.png" : "-right.png"), eyes[eye].EncodePng());
        }
        return eyes;
    }

    TestRuntime& runtime = TestRuntime::Get();
    support::TempFolder folder;
    support::LogCapture log;
    // The validation layer knows only the OpenGL binding of X11.
    support::VirtualDisplay display;
    // Declared after the display, because members are built in this order and the window opens on
    // that display.
    Window window{"Test", {320, 180}};
    std::optional<GameSession> session;
    std::optional<Renderer> renderer;
    // Declared last and therefore destroyed first, before the renderer it was given.
    std::optional<HeadsetLoop> loop;
};

/// The middle of the pure red pixels.
Vec2 FindMarker(const Image& image) {
    // Adds up pixel centres in x and y and counts them in z, so dividing by z gives the mean.
    // Without any red pixel this is 0/0, and the NaN fails the comparison in the test.
    Vec3 sum;
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            const Pixel pixel = image.At(x, y);
            if (pixel.r > 200 && pixel.g < 30 && pixel.b < 30) sum += Vec3(x + 0.5f, y + 0.5f, 1);
        }
    }
    return Vec2(sum) / sum.z;
}

TEST_F(HeadsetTest, EachEyeSeesANearThingFromItsOwnPlace) {
    Start("FirstContact");
    runtime.head = {0.1f, 0, 0};
    const char* const marker = R"({"position": [0.4, 0.3, 1], "scale": 0.05,
        "MeshRenderer": {"mesh": "Quad", "material": {"_Color": "#ff0000", "lit": false}}})";
    // Hung on the camera's parent and not on the camera, so that the marker stays put while the
    // head moves.
    Instantiate(*Template::FromInline(Json::Parse(marker, "marker")),
                Camera::Main()->Object().Parent());
    const auto eyes = CaptureEyes("parallax");

    // The marker is 1 m ahead, so its offsets are already tangents. For the left eye (0.332 +
    // 1.030) / (0.842 + 1.030) gives about 0.73 of the width.
    const auto expected = [](float x, float left, float right) {
        const Vec2 share(InverseLerp(std::tan(left), std::tan(right), x),
                         InverseLerp(-std::tan(0.75f), std::tan(0.75f), 0.3f));
        return share * Vec2(TestRuntime::EyeWidth, TestRuntime::EyeHeight);
    };
    // The head is at x = 0.1 and each eye 0.032 to its side, so the marker at 0.4 lies 0.332 from
    // the left eye and 0.268 from the right. The angles are mirrored, since each eye sees farther
    // outward than inward.
    EXPECT_LT(Length(FindMarker(eyes[0]) - expected(0.332f, -0.8f, 0.7f)), 1);
    EXPECT_LT(Length(FindMarker(eyes[1]) - expected(0.268f, -0.7f, 0.8f)), 1);
}

TEST_F(HeadsetTest, TheControllerPlaysFromTheBoardToABattleAndBack) {
    Start("Base");
    EXPECT_TRUE(log.Contains("[DaydreamInputSource] with pointer support [True]"));
    Click("First Contact");
    CaptureEyes("board");
    Click("Play");
    ASSERT_TRUE(PlayUntil([] { return Scenes::Active().Name() == "FirstContact"; }, 10));
    Play(2.5f);

    const Unit& player = *Unit::DevicePlayerUnit();
    const Vec3 start = player.Object().Position();
    runtime.right.pad = {0, 1};
    Play(3);
    runtime.right.pad = {};
    // Lets the tank roll out with the stick released before the distance is measured.
    Play(1.5f);
    // Counts movement along the tank's own heading, so sliding sideways would not pass.
    EXPECT_GT(Dot(player.Object().Position() - start, player.Object().Forward()), 5);

    // The picket waits behind a crest: bring it into the open.
    const Unit& enemy = *Ref(Scenes::FindObject("Picket"))->FindBelow<Unit>();
    enemy.Object().SetPosition(player.Object().PointToWorld({8, 2, 30}));
    // Lets a few frames pass, so that the moved enemy is up to date before its aim point is read.
    Play(0.1f);
    PressAt(enemy.AimCenter().Position());
    EXPECT_EQ(Services::Find<GunnerTargetViewModel>()->Target(), &enemy.AimCenter());
    CaptureEyes("target");

    const auto units = FindAllInScenes<Unit>();
    // Picks the first unit of side 0 other than the player. The scenario has to contain one, since
    // the result is dereferenced at once.
    const Unit& comrade = **std::ranges::find_if(
        units, [&](const Unit* unit) { return unit != &player && unit->ForceIndex() == 0; });
    PressAt(comrade.AimCenter().Position());
    Click("HOLD");
    EXPECT_TRUE(PlayUntil([&] { return comrade.CurrentOrder() == Order::HoldPosition; }, 5));

    Press(runtime.right.menu);
    Click("LEAVE");
    EXPECT_TRUE(PlayUntil([] { return Scenes::Active().Name() == "Base"; }, 5));
    EXPECT_THAT(log.Problems(), testing::IsEmpty());
}

TEST_F(HeadsetTest, TheRuntimeGetsFramesWhileASceneIsBuiltAndCountsThoseWithPictures) {
    // A fresh frame at every chance, since how many a load allows depends on the machine.
    Start("Base", 0.0);
    Scenes::Load("FirstContact");
    const int before = runtime.frames;
    // Loading happens inside this one call, which keeps handing frames to the runtime meanwhile.
    // That is why the counter rises by more than ten.
    loop->RunFrame();
    EXPECT_EQ(Scenes::Active().Name(), "FirstContact");
    EXPECT_GT(runtime.frames - before, 10);

    runtime.wantsPictures = true;
    // So far the runtime has wanted no pictures, so none of the many frames already run were
    // counted.
    EXPECT_EQ(loop->Statistics().frames, 0);
    const std::int64_t shownBefore = World::Current().GetClock().picturesShown;
    const int framesBefore = runtime.frames;
    Play(0.3f);
    const HeadsetStatistics& statistics = loop->Statistics();
    // From here on each frame has pictures, so the runtime's count, the clock's and the statistics
    // have to rise together.
    EXPECT_EQ(statistics.bothEyes, runtime.frames - framesBefore);
    EXPECT_EQ(World::Current().GetClock().picturesShown - shownBefore,
              runtime.frames - framesBefore);
    EXPECT_EQ(statistics.frames, runtime.frames - framesBefore);
    // A gap lies between two frames, so there is one fewer than there are frames.
    EXPECT_EQ(std::ssize(statistics.gaps), statistics.frames - 1);
    EXPECT_EQ(statistics.failedCalls, 0);
    EXPECT_STREQ(statistics.binding, "glx");
}

TEST_F(HeadsetTest, HoldingEitherHandsAppButtonShowsWhatTheButtonsDo) {
    Start("FirstContact");
    const SceneObject& help = Camera::Main()->Object().FindChild("Help")->Child(0);
    EXPECT_FALSE(help.IsActiveSelf());

    for (TestRuntime::Hand* hand : {&runtime.left, &runtime.right}) {
        hand->menu = true;
        // Held this long, the button brings up the help; the 0.05 s of Press open the menu with
        // LEAVE in another test.
        Play(0.3f);
        EXPECT_TRUE(help.IsActiveSelf());
        EXPECT_TRUE(std::ranges::any_of(FindAllInScenes<Label>(), [](Label* label) {
            return label->ShownText() == "HOLD CLICK";
        }));
        if (hand == &runtime.right) CaptureEyes("controller-help");

        hand->menu = false;
        Play(0.1f);
        EXPECT_FALSE(help.IsActiveSelf());
    }
}

/// What is seen of a panel of the battle's end.
SceneObject& PageOf(const ViewModel& panel) {
    SceneObject* const page = panel.Object().FindChild("Page");
    // Panels without a "Page" are expected to have a "Leaders" child instead.
    return page ? *page : *panel.Object().FindChild("Leaders");
}

/// Whether the whole panel lies in each eye's view and stands upright, facing the wearer.
void ExpectInBothEyes(const ViewModel& panel) {
    const SceneObject& head = Camera::Main()->Object();
    const Rectangle::Corners corners = Rectangle::Of(PageOf(panel)).WorldCorners();
    // The eyes sit half the eye distance to either side of the head's centre.
    for (const float side : {-0.5f, 0.5f}) {
        const Vec3 eye = head.PointToWorld({side * TestRuntime::EyeDistance, 0, 0});
        // The outer edge of each eye's view is the wider one.
        const Rect window{{std::tan(side < 0 ? -0.8f : -0.7f), std::tan(-0.75f)},
                          {std::tan(side < 0 ? 0.7f : 0.8f), std::tan(0.75f)}};
        for (const Vec3& corner : corners) {
            // Taken into the head's space and divided by depth, a corner becomes a pair of
            // tangents: 1 m to the right at 2 m ahead gives 0.5, well inside an edge at tan 0.8,
            // about 1.03.
            const Vec3 local = Inverse(head.Rotation()) * (corner - eye);
            // Has to come before the division, because a corner behind the eye would be mirrored
            // by its negative depth and could seem to lie in view.
            ASSERT_GT(local.z, 0) << panel.Object().Name();
            EXPECT_TRUE(window.Contains(Vec2(local) / local.z))
                << panel.Object().Name() << " reaches out of the eye at " << side;
        }
    }
    // Allows about 18 degrees of lean.
    EXPECT_GT(Dot(panel.Object().Up(), head.Up()), 0.95f) << panel.Object().Name();
    // A panel is read from behind its forward axis, so that axis has to point away from the head.
    EXPECT_GT(Dot(panel.Object().Forward(), panel.Object().Position() - head.Position()), 0)
        << panel.Object().Name();
}

TEST_F(HeadsetTest, AfterADeathItsPanelThenTheReportAndTheLeaderboardShowWholeInBothEyes) {
    Start("FirstContact");
    Messages::Raise(DevicePlayerKilledMessage{});
    const auto isUp = [](const auto* panel) {
        return panel && panel->Object().IsActiveInHierarchy();
    };
    // The panel is in the scene from the start but switched off, so the search has to include
    // inactive objects.
    const auto* death = FindInScenes<DevicePlayerKilledViewModel>(Inactive::Include);
    ASSERT_TRUE(PlayUntil([&] { return isUp(death); }, 10));
    Play(1);
    CaptureEyes("death");
    ExpectInBothEyes(*death);

    const auto* report = FindInScenes<AfterActionReportViewModel>(Inactive::Include);
    ASSERT_TRUE(PlayUntil([&] { return isUp(report); }, 25));
    Play(2);
    CaptureEyes("death-report");
    ExpectInBothEyes(*report);
    // The death panel stays up beside the report, so both have to fit into the view together.
    ExpectInBothEyes(*death);

    const auto* leaders = FindInScenes<ScenarioLeaderboardViewModel>(Inactive::Include);
    FindInScenes<AfterActionReportViewModel>()->ExitScenario();
    // Also waits for the report to be gone, since the leaderboard takes its place.
    ASSERT_TRUE(PlayUntil([&] { return isUp(leaders) && !isUp(report); }, 5));
    Play(1);
    CaptureEyes("death-leaders");
    ExpectInBothEyes(*leaders);
    ExpectInBothEyes(*death);
}

TEST_F(HeadsetTest, AfterAWinTheReportShowsWholeInBothEyes) {
    Start("FirstContact");
    ScenarioState& match = *Services::Find<ScenarioState>();
    // The winner is set before the match is ended; side 0 is the player's.
    match.SetWinningForceIndex(0);
    match.End();
    const auto* report = FindInScenes<AfterActionReportViewModel>(Inactive::Include);
    ASSERT_TRUE(PlayUntil([&] { return report && report->Object().IsActiveInHierarchy(); }, 5));
    Play(2);
    CaptureEyes("victory");
    ExpectInBothEyes(*report);
    EXPECT_THAT(log.Problems(), testing::IsEmpty());
}

/// Where the pointer's ray starts, in the seat's space.
Vec3 PointerPlace() {
    return VrPointer::Current()->Object().LocalPosition();
}

// The same mirroring of z as in PressAt, so that a hand can be compared with PointerPlace.
Vec3 PlaceOf(const TestRuntime::Hand& hand) {
    return {hand.aim.position.x, hand.aim.position.y, -hand.aim.position.z};
}

TEST_F(HeadsetTest, TheHandWhoseClickWasPressedLastPointsAndOrders) {
    Start("FirstContact");
    EXPECT_LT(Distance(PointerPlace(), PlaceOf(runtime.right)), 0.01f);

    const Unit& player = *Unit::DevicePlayerUnit();
    const auto units = FindAllInScenes<Unit>();
    const Unit& comrade = **std::ranges::find_if(
        units, [&](const Unit* unit) { return unit != &player && unit->ForceIndex() == 0; });
    // The click does two things: it hands the pointer to the left hand and selects the comrade.
    PressAt(comrade.AimCenter().Position(), runtime.left);
    EXPECT_LT(Distance(PointerPlace(), PlaceOf(runtime.left)), 0.01f);
    CaptureEyes("left-hand");
    Click("HOLD", runtime.left);
    EXPECT_TRUE(PlayUntil([&] { return comrade.CurrentOrder() == Order::HoldPosition; }, 5));

    // The right hand takes over even while the left holds its click, and selects where it points.
    const auto isMenuShown = [] {
        return std::ranges::any_of(FindAllInScenes<Label>(),
                                   [](Label* label) { return label->ShownText() == "HOLD"; });
    };
    // The menu from the first order has to be gone, or finding it again below would prove nothing
    // about the right hand.
    ASSERT_TRUE(PlayUntil([&] { return !isMenuShown(); }, 2));
    // About 45 degrees upward around x, so that the left hand's held click points into the air.
    runtime.left.aim.orientation = {0.38f, 0, 0, 0.92f};
    runtime.left.click = true;
    Play(0.05f);
    PressAt(comrade.AimCenter().Position(), runtime.right);
    EXPECT_LT(Distance(PointerPlace(), PlaceOf(runtime.right)), 0.01f);
    EXPECT_TRUE(PlayUntil(isMenuShown, 1));
    runtime.left.click = false;
    Play(0.05f);
    EXPECT_THAT(log.Problems(), testing::IsEmpty());
}

TEST_F(HeadsetTest, AHandThatIsPutDownLeavesThePointingToTheOther) {
    Start("FirstContact");
    runtime.right.isPresent = false;
    Play(0.1f);
    EXPECT_LT(Distance(PointerPlace(), PlaceOf(runtime.left)), 0.01f);

    runtime.left.isPresent = false;
    // With no hand left, the gaze reticle has to take over within this time.
    Play(2.5f);
    EXPECT_EQ(Services::Find<Reticle>()->Object().Name(), "GazeReticle");
}

struct PauseSpy : Component {
    // Keeps each call in order, so a repeated pause would show up as well as a missing one.
    void OnPauseChanged(bool isPaused) override { pauses.push_back(isPaused); }

    std::vector<bool> pauses;
};

TEST_F(HeadsetTest, TheRuntimePausesStopsAndEndsTheGame) {
    Start("FirstContact");
    const auto& spy = SceneObject::Create("Spy").Add<PauseSpy>();
    // All three states are handled in one RunFrame. The loop goes on, but no frame reaches the
    // runtime while the session is stopped.
    runtime.states = {XR_SESSION_STATE_VISIBLE, XR_SESSION_STATE_STOPPING, XR_SESSION_STATE_IDLE};
    const int frames = runtime.frames;
    EXPECT_TRUE(loop->RunFrame());
    EXPECT_EQ(runtime.frames, frames);

    runtime.states = {XR_SESSION_STATE_READY};
    Play(0.1f);
    // One pause for the whole chain of states and one resumption, not a pause for each state.
    EXPECT_EQ(spy.pauses, (std::vector{true, false}));

    runtime.states = {XR_SESSION_STATE_STOPPING, XR_SESSION_STATE_EXITING};
    // Exiting ends the loop, unlike the stop followed by idle above.
    EXPECT_FALSE(loop->RunFrame());
}

TEST_F(HeadsetTest, ALostRuntimeEndsTheLoopAndAMissingHeadsetIsOneClearError) {
    Start("FirstContact");
    runtime.isLost = true;
    // The loss comes back as an ordinary end of the loop and one failed call, not as an exception.
    EXPECT_FALSE(loop->RunFrame());
    EXPECT_EQ(loop->Statistics().failedCalls, 1);
    // The old loop has to be gone before the runtime's state is replaced under it.
    loop.reset();

    runtime = {.hasHeadset = false};
    // An emplace that throws leaves the optional empty, so the fixture has no loop to shut down
    // afterwards.
    EXPECT_THAT([&] { loop.emplace(*renderer); },
                testing::ThrowsMessage<Error>("No headset is connected"));
}

/// Packs one small scenario of one's own into the data folder, as the packer's user would.
void PackDune(const std::filesystem::path& data, int number) {
    // Two digits keep the names in numerical order when sorted as text.
    const std::filesystem::path source = data / fmt::format("sources/Dune{:02}", number);
    Files::Write(source / "terrain.json",
                 R"({"extends": "terrain/_farmland.json", "size": 512, "height": 20})");
    Files::Write(source / "scene.json", fmt::format(R"({{"children": {{
        "About": {{"ScenarioManifest": {{"_title": "Dune {:02}"}}}},
        "Ground": {{"extends": "templates/placeholders/Ground.json"}},
        "Player": {{"ScenarioUnit": {{"_unitType": "Sherman76", "_isDevicePlayer": true}}}}}}}})",
                                                    number));
    // Runs the packer that lies beside the test program. The quotes allow for spaces in the paths,
    // and its errors go to the same output as its messages.
    const std::string command = fmt::format(
        "'{}' '{}' --output '{}' 2>&1", (Files::ProgramFolder() / "zelkova-pack").string(),
        source.string(), (data / fmt::format("scenarios/Dune{:02}.scenario", number)).string());
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

TEST_F(HeadsetTest, TheStickScrollsTheListThatTheControllerPointsAt) {
    for (int number = 1; number <= 16; ++number) {
        // Packed before Start, so that the game finds the files when it comes up. Sixteen entries
        // are more than the list shows at once.
        PackDune(folder.Path(), number);
    }
    Start("Base");
    Click("Custom Scenarios");
    // Returns the first label with exactly this text, or null, which lets it serve as the
    // condition of a wait.
    const auto labelled = [](std::string_view text) -> Label* {
        for (Label* label : FindAllInScenes<Label>()) {
            if (label->ShownText() == text) return label;
        }
        return nullptr;
    };
    ASSERT_TRUE(PlayUntil([&] { return labelled("Dune 05"); }, 10));
    Play(1);
    const ScrollView& list = *Ref(labelled("Dune 05")->FindAbove<ScrollView>());
    // 1 is the top of the list and 0 its end.
    EXPECT_GT(list.NormalizedPosition().y, 0.99f);

    // Pointing at the list, not pressing: the stick pulled back runs the list on to its end.
    const XrVector3f& hand = runtime.right.aim.position;
    const Vec3 target = Camera::Main()->Object().Parent()->PointToLocal(
        labelled("Dune 05")->GetRectangle().WorldCenter());
    const Quat aim = LookRotation(target - Vec3(hand.x, hand.y, -hand.z));
    // The same turn and mirroring as in PressAt, but without a click, since pointing alone has to
    // be enough.
    runtime.right.aim.orientation = {-aim.x, -aim.y, aim.z, aim.w};
    runtime.right.pad = {0, -1};
    Play(1.5f);
    runtime.right.pad = {};
    Play(0.5f);
    EXPECT_LT(list.NormalizedPosition().y, 0.05f);
    const Vec3 last = Ref(labelled("Dune 16"))->GetRectangle().WorldCenter();
    // The last entry has to lie inside the list's visible rectangle, measured in the list's own
    // space.
    EXPECT_TRUE(
        Rectangle::Of(list.Object()).LocalRect().Contains(list.Object().PointToLocal(last)));
    CaptureEyes("scrolled-list");

    runtime.right.pad = {0, 1};
    Play(1.5f);
    EXPECT_GT(list.NormalizedPosition().y, 0.95f);
    EXPECT_THAT(log.Problems(), testing::IsEmpty());
}

} // namespace
} // namespace Zelkova

/// The OpenXR loader, D-Bus and the GLX driver each keep memory past exit, some of it from code
/// that is unloaded by then, which no suppression can name.
extern "C" int __lsan_is_turned_off() {
    // LeakSanitizer asks this hook by name, and any value but 0 turns its leak check off for the
    // whole program.
    return 1;
}
