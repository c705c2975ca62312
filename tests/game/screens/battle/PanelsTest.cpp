/*
 * Works the cockpit with keys, clicks, looks and raised messages, then checks which panels are up,
 * what they show and where they lie in the view. PanelsTest leaves loading to each test, while
 * ReportTest loads a match with a scenario in its constructor and can win it by recording and
 * destroying enemies. Time is game time, and many of the lengths given to Play fall just before or
 * just after a panel's delay, so they belong together with those delays. The last test builds a
 * bare scene of its own instead of the cockpit.
 */
#include "engine/render/components/Camera.h"
#include "engine/scene/reflection/TypeInfo.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/text/Label.h"
#include "game/scenario/Inventory.h"
#include "game/scenario/Medal.h"
#include "game/scenario/XpManager.h"
#include "game/screens/battle/AfterActionReport.h"
#include "game/screens/battle/ControlOverlays.h"
#include "game/screens/battle/Markers.h"
#include "game/screens/battle/Notices.h"
#include "game/screens/battle/QuitPanels.h"
#include "game/screens/battle/RecenterViewModel.h"
#include "game/screens/battle/TransitionPanels.h"
#include "game/screens/battle/UnitOrdersViewModel.h"
#include "game/screens/menu/Leaderboard.h"
#include "game/shell/Messages.h"
#include "game/shell/SceneLoader.h"
#include "support/CockpitTest.h"

namespace Zelkova {
namespace {

using namespace engine;

class PanelsTest : public support::CockpitTest {
protected:
    // The property is looked up by name through reflection, so it must be one that the panel's
    // type registers.
    static Value Read(ViewModel& panel, std::string_view property) {
        return panel.Type().FindProperty(property)->Get(panel);
    }
    static float AlphaOf(const ViewModel& panel) { return panel.Find<CanvasGroup>()->Alpha(); }
    // Leaving is judged by the transition's line in the log, not by which scene is loaded.
    bool IsLeaving() const { return log.Contains("TransitionToScene Base"); }
};

class ReportTest : public PanelsTest {
protected:
    ReportTest() {
        LoadCockpit(R"("extends": "templates/match/Solo.json",
                       "ScenarioState": {"_scenario": "data/scenarios/FirstContact.json"})");
    }

    static AfterActionReportViewModel& Report() { return The<AfterActionReportViewModel>(); }

    /// Where the page of a panel, or one of its controls, is seen: the least and the most of its
    /// corners in the viewport.
    static std::pair<Vec2, Vec2> SeenAt(SceneObject& part) {
        // The bounds start inside out, so that the first corner replaces both.
        Vec2 least(1e9f);
        Vec2 most(-1e9f);
        for (const Vec3& corner : Rectangle::Of(part).WorldCorners()) {
            const Vec2 seen(Camera::Main()->WorldToViewport(corner));
            least = glm::min(least, seen);
            most = glm::max(most, seen);
        }
        return {least, most};
    }
    static bool AreSeenApart(SceneObject& one, SceneObject& other) {
        const auto [oneLeast, oneMost] = SeenAt(one);
        const auto [otherLeast, otherMost] = SeenAt(other);
        // A gap on either axis is enough to part two boxes. Edges that just touch do not count as
        // apart.
        return oneMost.x < otherLeast.x || otherMost.x < oneLeast.x || oneMost.y < otherLeast.y ||
               otherMost.y < oneLeast.y;
    }
    // A panel passed here must have a child called Page or, failing that, one called Leaders.
    static SceneObject& PageOf(ViewModel& panel) {
        SceneObject* const page = panel.Object().FindChild("Page");
        return page ? *page : *panel.Object().FindChild("Leaders");
    }

    /// Wins at the first check of the rules, since no enemy is left.
    void WinByKnockingOut(std::initializer_list<const char*> types) {
        for (const char* const type : types) {
            // The unit must still exist when it is recorded, since RecordCasualty takes it by
            // reference, so destroying it comes last. Side 1 makes it an enemy.
            Unit& enemy = PlaceDummy(type, {0, 300}, 0, R"("Unit": {"_forceIndex": 1})");
            Step(2);
            Match().RecordCasualty(enemy);
            DestroyNow(enemy.Object());
        }
        // A fatal failure here leaves this helper only; the calling test goes on.
        ASSERT_TRUE(PlayUntil(IsUp<AfterActionReportViewModel>, 10.0f));
    }
};

TEST_F(ReportTest, AWinShowsTheLossesAndCountsTheXpUpToANewLevel) {
    WinByKnockingOut({"PanzerIV", "Tiger", "WehrmachtRifle", "M8Greyhound"});
    Step(2);
    // 40 for a first win, 50 for the time, 2 x 10 + 1 + 2 for the losses.
    EXPECT_TRUE(IsShown("VICTORY") && IsShown("XP EARNED: 113") && IsShown("TIME BONUS: 50"));
    // The two tanks are the armour. The three infantry are one rifleman and the Greyhound's crew
    // of two.
    EXPECT_EQ(Read(Report(), "NumEnemyArmorCasualties"), Value(2));
    EXPECT_EQ(Read(Report(), "NumEnemyInfantryCasualties"), Value(3));
    EXPECT_FALSE(IsShown("CONTINUE")) << "a click meant for the battle must not leave it";

    // The XP count starts late: it still reads 0 after 1.2 seconds, is moving at 3 and has reached
    // 113 by 5.
    Play(1.2f);
    EXPECT_TRUE(IsShown("0 XP"));
    Play(1.8f);
    EXPECT_EQ(Read(Report(), "IsXpProgressing"), Value(true));
    EXPECT_TRUE(IsShown("CONTINUE"));
    Play(2.0f);
    EXPECT_TRUE(IsShown("113 XP") && IsShown("YOU'VE REACHED LEVEL 2!"));
    EXPECT_EQ(Report().XpLevelMax(), 100);
    Play(5.0f);
    EXPECT_FALSE(IsUp<LevelUpPopupViewModel>());
}

TEST_F(ReportTest, TheLossesAreThoseOfTheMatchNotOfWhatFallsAfterIt) {
    WinByKnockingOut({"WehrmachtRifle", "WehrmachtRifle", "M8Greyhound"});
    // The battle goes on behind the report, and its rows come in one after another.
    Unit& straggler = PlaceDummy("WehrmachtRifle", {0, 300}, 0, R"("Unit": {"_forceIndex": 1})");
    Step(2);
    Match().RecordCasualty(straggler);
    // Shows that the match did count the straggler, going from two riflemen to three. The report
    // must not follow: its 4 is two men and a crew of two, and a live count would make it 5.
    ASSERT_EQ(Match().GetNumberOfEnemyCasualties(TargetClassification::Infantry), 3);
    Play(2.0f);

    EXPECT_EQ(Read(Report(), "NumEnemyInfantryCasualties"), Value(4))
        << "two men and a crew of two";
    EXPECT_EQ(Read(Report(), "NumEnemyVehicleCasualties"), Value(1));
    const SceneObject& men = *Report().Object().FindChild("Page/Losses/Men/Theirs");
    EXPECT_EQ(men.Find<Label>()->ShownText(), "4");
}

TEST_F(ReportTest, MedalsAreSavedAtOnceAndShownInTurn) {
    WinByKnockingOut({"PanzerIV"});
    const std::vector<MedalPtr> medals = Match().AwardsEarned();
    ASSERT_FALSE(medals.empty());
    // Loading the inventory again makes the quantities come from what was saved. The check runs
    // once straight after the win and once after the medals were shown, so showing them must not
    // award them a second time.
    const auto expectOneOfEach = [&] {
        The<Inventory>().LoadOwnedItems();
        for (const MedalPtr& medal : medals) {
            EXPECT_EQ(The<Inventory>().GetQuantityOwned(medal->medalName), 1);
        }
    };
    expectOneOfEach();

    // The first medal is still hidden at 2.8 seconds and shown by 3.3. The ten seconds after that
    // leave time for the rest.
    Play(2.8f);
    EXPECT_FALSE(IsShown(medals.front()->medalName));
    Play(0.5f);
    EXPECT_TRUE(IsShown(medals.front()->medalName));
    Play(10.0f);
    expectOneOfEach();

    // Every medal's name and detail read at one size, and whole.
    std::map<std::string, std::set<float>> sizes;
    // Sizes are gathered under the label's object name. Two names are expected, one for the
    // medal's name and one for its detail, and a set with a single size means that all the rows
    // agree.
    for (const AwardViewModel* row : engine::FindAllInScenes<AwardViewModel>()) {
        for (engine::Label* label : row->FindAllBelow<engine::Label>()) {
            sizes[label->Object().Name()].insert(label->ShownSize());
            EXPECT_TRUE(label->Fits()) << label->ShownText();
        }
    }
    EXPECT_EQ(sizes.size(), 2u);
    for (const auto& [part, shown] : sizes) {
        EXPECT_EQ(shown.size(), 1u) << part;
    }
}

TEST_F(ReportTest, TheDeathPanelHangsBelowTheReportWhereverThePlayerLooks) {
    // A living enemy keeps the match from being won for want of enemies before the death is dealt
    // with.
    PlaceDummy("PanzerIV", {0, 400});
    LookAt({0, 40, 100});
    Messages::Raise(DevicePlayerKilledMessage{});
    Play(5.8f);
    EXPECT_FALSE(IsUp<DevicePlayerKilledViewModel>());
    Play(5.0f);
    EXPECT_TRUE(IsShown("YOU HAVE DIED"));

    const auto page = [](const ViewModel& panel) {
        return Rectangle::Of(*panel.Object().FindChild("Page")).WorldCorners();
    };
    // Corner 1 is taken as a top corner of the death panel and corner 0 as a bottom one of the
    // report. Both heights are in world space, so the direction of the look does not enter into
    // it.
    EXPECT_LT(page(The<DevicePlayerKilledViewModel>())[1].y, page(Report())[0].y);
}

TEST_F(ReportTest, OnTheDesktopEachPanelOpensWholeAndUprightWhereverThePlayerLooks) {
    const auto expectInView = [](const char* view, ViewModel& panel) {
        const Camera& camera = *Camera::Main();
        const Rectangle::Corners corners = Rectangle::Of(PageOf(panel)).WorldCorners();
        for (const Vec3& corner : corners) {
            // Depth has to be checked too, since a point behind the camera can also project to
            // between 0 and 1.
            const Vec3 seen = camera.WorldToViewport(corner);
            EXPECT_TRUE(seen.z > 0 && seen.x > 0 && seen.x < 1 && seen.y > 0 && seen.y < 1)
                << ClassName(typeid(panel)) << " looking " << view;
        }
        // Corners 1 and 2 are the ends of one level edge, so a panel that leans to a side shows
        // them at different heights.
        const float tilt =
            camera.WorldToViewport(corners[2]).y - camera.WorldToViewport(corners[1]).y;
        EXPECT_NEAR(tilt, 0.0f, 0.005f) << ClassName(typeid(panel)) << " looking " << view;
    };
    const SceneObject& rig = *Head().Parent();
    const struct {
        const char* name;
        Vec3 way;
    } views[] = {{"back and down", -rig.Forward() - 0.8f * Axis::Up},
                 {"right and up", rig.Right() + 0.5f * Axis::Up},
                 {"left", -rig.Right()}};
    auto& death = The<DevicePlayerKilledViewModel>();
    auto& leaders = The<ScenarioLeaderboardViewModel>();
    // Each pass opens the next panel while the player looks another way: first the death panel,
    // then the report after a win, then the leaderboard on leaving the report. The branches go by
    // what is already up, so three views are needed to reach all three.
    for (const auto& view : views) {
        LookAt(Head().Position() + 100.0f * view.way);
        // Makes sure the head really turned, to within about 8 degrees, as the checks below mean
        // nothing otherwise.
        ASSERT_GT(Dot(Head().Forward(), Normalized(view.way)), 0.99f);
        if (!IsUp<DevicePlayerKilledViewModel>()) {
            Messages::Raise(DevicePlayerKilledMessage{});
            Play(6.5f);
            ASSERT_TRUE(IsUp<DevicePlayerKilledViewModel>());
        } else if (!IsUp<AfterActionReportViewModel>()) {
            WinByKnockingOut({"PanzerIV"});
            Play(1.0f);
            expectInView(view.name, Report());
        } else {
            Report().ExitScenario();
            Play(1.0f);
            ASSERT_TRUE(IsUp<ScenarioLeaderboardViewModel>());
            expectInView(view.name, leaders);
        }
        // The death panel goes along with the one that opens where he looks.
        expectInView(view.name, death);
        // The leaderboard is not open until the last pass, so inactive panels are passed over.
        for (ViewModel* const panel : std::initializer_list<ViewModel*>{&Report(), &leaders}) {
            if (panel->Object().IsActiveInHierarchy()) {
                EXPECT_TRUE(AreSeenApart(PageOf(death), PageOf(*panel))) << view.name;
            }
        }
    }
}

TEST_F(ReportTest, NoPanelCoversTheButtonsOfThoseThatCloseTheBattle) {
    Tap(Key::Tab);
    Messages::Raise(ShowTipMessage{.TipText = "Halt before you fire."});
    Play(0.5f);
    // Both must be up before the win, or their absence after it would prove nothing.
    ASSERT_TRUE(IsUp<UnitOrdersViewModel>() && IsUp<TipViewModel>());
    WinByKnockingOut({"PanzerIV"});
    Play(1.0f);
    EXPECT_FALSE(IsUp<UnitOrdersViewModel>() || IsUp<TipViewModel>());

    // Nor do they come back over it.
    Tap(Key::Tab);
    Tap(Key::Escape);
    Messages::Raise(ShowTipMessage{.TipText = "Halt before you fire."});
    Play(1.0f);
    EXPECT_FALSE(IsUp<UnitOrdersViewModel>() || IsUp<TipViewModel>());
    EXPECT_FALSE(IsShown("LEAVE THE BATTLE?"));

    // He goes on to the leaderboard, and the death panel comes as he reads it.
    Click("Continue");
    ASSERT_TRUE(IsUp<ScenarioLeaderboardViewModel>());
    // The death panel opens where the player looks, so he is turned to the leaderboard to bring
    // the two as close as they can come.
    LookAt(Control("Leaders"));
    Messages::Raise(DevicePlayerKilledMessage{});
    Play(6.5f);
    ASSERT_TRUE(IsUp<DevicePlayerKilledViewModel>());
    EXPECT_TRUE(
        AreSeenApart(PageOf(The<DevicePlayerKilledViewModel>()), *Scenes::FindObject("Quit")));
    Click("Quit");
    EXPECT_TRUE(IsLeaving());
}

TEST_F(PanelsTest, RestartOfAUserMadeBattleGoesThroughItsLoader) {
    LoadCockpit();
    // The cockpit loaded without a scenario stands for the user-made battle, unlike the one that
    // ReportTest loads.
    The<DevicePlayerKilledViewModel>().Restart();
    EXPECT_TRUE(log.Contains("TransitionToScene ScenarioLoader"));
}

TEST_F(PanelsTest, TheLeaderboardOfAUserMadeBattleSaysWhyItIsEmpty) {
    LoadCockpit();
    Messages::Raise(ShowScenarioLeaderboardMessage{});
    Play(1.0f);
    EXPECT_TRUE(IsShown("Leaderboard") && IsShown("Custom battles keep no scores."));
}

TEST_F(PanelsTest, EscapeAsksAndOnlyThenYLeaves) {
    LoadCockpit();
    // The first Y comes with no question up and does nothing. Escape then asks, the second Escape
    // takes the question back, the next Y is again without effect, and the last Escape asks once
    // more.
    for (const Key key : {Key::Y, Key::Escape, Key::Escape, Key::Y, Key::Escape}) {
        Tap(key);
    }
    EXPECT_TRUE(IsShown("LEAVE THE BATTLE?"));
    EXPECT_FALSE(IsLeaving() || world.IsQuitRequested());

    Tap(Key::Y);
    EXPECT_TRUE(IsLeaving());
    EXPECT_FALSE(FindInScenes<SceneTransitionTipViewModel>(Inactive::Include));
}

TEST_F(PanelsTest, TheOrderMenuAndTheQuestionTakeEachOthersPlaceAndATipWaitsBehindEither) {
    LoadCockpit();
    // The tip has ten seconds in all, and 2.5 have gone by when it is expected back, so it cannot
    // have run out in the meantime.
    Messages::Raise(ShowTipMessage{.TipText = "Mind the hedge"});
    Play(0.5f);
    ASSERT_TRUE(The<TipViewModel>().IsVisible());
    Tap(Key::Escape);
    Play(0.5f);
    ASSERT_TRUE(IsShown("LEAVE THE BATTLE?"));
    EXPECT_FALSE(The<TipViewModel>().IsVisible());
    Tap(Key::Tab);
    Play(0.5f);
    EXPECT_TRUE(IsUp<UnitOrdersViewModel>());
    EXPECT_FALSE(IsShown("LEAVE THE BATTLE?"));
    EXPECT_FALSE(The<TipViewModel>().IsVisible());

    Tap(Key::Escape);
    Play(0.5f);
    EXPECT_TRUE(IsShown("LEAVE THE BATTLE?"));
    EXPECT_FALSE(IsUp<UnitOrdersViewModel>());
    EXPECT_FALSE(The<TipViewModel>().IsVisible());
    // With the question up, Escape takes it away, and with nothing else in front the tip shows
    // again.
    Tap(Key::Escape);
    Play(0.5f);
    EXPECT_TRUE(The<TipViewModel>().IsVisible() && IsShown("Mind the hedge"));

    Tap(Key::Escape);
    Play(0.5f);
    ASSERT_TRUE(IsShown("LEAVE THE BATTLE?"));

    // The question gives way to the death panel, which has its own way home.
    Messages::Raise(DevicePlayerKilledMessage{});
    Play(6.5f);
    ASSERT_TRUE(IsUp<DevicePlayerKilledViewModel>());
    EXPECT_FALSE(IsShown("LEAVE THE BATTLE?"));
}

TEST_F(PanelsTest, TheStripOfKeysTeachesEachKeyOnceAndStandsAsideForPanels) {
    // Looked up afresh at each call, because LoadCockpit below replaces the scene and a kept
    // pointer would belong to the old one.
    const auto strip = [this] { return The<DesktopOverlayViewModel>().Object().FindChild("Keys"); };
    const auto hints = [&] {
        std::vector<std::string> shown;
        // A strip that is missing or switched off reads as no hints.
        if (!strip() || !strip()->IsActiveInHierarchy()) return shown;
        for (const SceneObject* const hint : strip()->Children()) {
            if (hint->IsActiveInHierarchy()) shown.emplace_back(hint->Name());
        }
        return shown;
    };
    using Names = std::vector<std::string>;
    LoadCockpit();
    EXPECT_EQ(hints(), (Names{"Drive", "Engage", "Centre", "Look", "Command", "Leave"}));
    // Driving uses up the Drive hint, and opening and closing the question uses up Leave. The four
    // others remain, in the order of the strip's children.
    Hold(Key::W, 0.5f);
    Tap(Key::Escape);
    EXPECT_TRUE(hints().empty()) << "never over the question";
    Tap(Key::Escape);
    EXPECT_EQ(hints(), (Names{"Engage", "Centre", "Look", "Command"}));
    Messages::Raise(DevicePlayerKilledMessage{});
    Step(2);
    EXPECT_TRUE(hints().empty()) << "never over the panels of the end";

    LoadCockpit();
    EXPECT_EQ(hints(), (Names{"Engage", "Centre", "Look", "Command"})) << "what was learnt stays";
    // Centring the turret, holding the right button and opening the menu teach Centre, Look and
    // Command in turn, which leaves Engage.
    Messages::Raise(CenterTurretMessage{});
    Hold(Key::MouseRight, 0.3f);
    Tap(Key::Tab);
    Play(0.5f);
    ASSERT_TRUE(IsUp<UnitOrdersViewModel>());
    EXPECT_TRUE(hints().empty()) << "never over the order menu";
    // Longer than the six seconds after which the order menu leaves by itself.
    Play(7.0f);
    EXPECT_EQ(hints(), (Names{"Engage"}));
    Messages::Raise(ShowTipMessage{.TipText = "Halt before you fire."});
    Play(0.5f);
    EXPECT_TRUE(hints().empty()) << "never over a tip";
    // Longer than the ten seconds of a tip, so the strip may come back.
    Play(11.0f);
    EXPECT_EQ(hints(), (Names{"Engage"}));
    Tap(Key::MouseLeft);
    EXPECT_TRUE(hints().empty());
}

TEST_F(PanelsTest, LookingUpOffersToAbandonInTwoPresses) {
    LoadCockpit();
    LookAt({0, 120, 100});
    Click("Abandon");
    // Stay takes the first press back, so Abandon must be pressed again before Leave can confirm
    // it.
    Click("Stay");
    Click("Abandon");
    EXPECT_FALSE(IsLeaving());
    Click("Leave");
    EXPECT_TRUE(IsLeaving());
}

TEST_F(PanelsTest, OnceTheMatchHasEndedAbandoningWarnsOfNothing) {
    LoadCockpit();
    // With nothing left to lose, one press of Abandon leaves without the second question.
    Services::Find<ScenarioState>()->End();
    LookAt({0, 120, 100});
    Click("Abandon");
    EXPECT_TRUE(IsLeaving());
}

TEST_F(PanelsTest, ATipLeavesAfterTenSecondsOrWhenDismissed) {
    LoadCockpit();
    Messages::Raise(ShowTipMessage{"Mind the hedge"});
    Play(9.5f);
    EXPECT_TRUE(IsShown("Mind the hedge"));
    // The two stretches make 11 seconds, one past the tip's time.
    Play(1.5f);
    EXPECT_FALSE(IsUp<TipViewModel>());

    Messages::Raise(ShowTipMessage{"And the ditch"});
    Click("Dismiss");
    Play(0.7f);
    EXPECT_FALSE(IsUp<TipViewModel>());
}

TEST_F(PanelsTest, TheWayToAFarObjectiveShowsOnlyInALull) {
    LoadCockpit(R"("children": {"Flag": {"VictoryLocation": {}, "position": [0, 3, 350]}})");
    const auto& marker = The<VictoryLocationViewModel>();
    Play(20.0f);
    EXPECT_EQ(AlphaOf(marker), 0.0f) << "no shot has been fired yet";

    // Starts the lull: the marker needs a shot to have been fired and then some 20 seconds without
    // another.
    ScenarioState::SetShotsFired(true);
    Play(21.0f);
    EXPECT_EQ(AlphaOf(marker), 1.0f);
    // The flag is at z 350 and the head near x 0, so the difference in z gives the distance in
    // whole meters.
    EXPECT_TRUE(IsShown(fmt::format("{:.0f} meters", 350.0f - Head().Position().z)));

    // A new shot ends the lull, and 10 seconds are too few for another, so the marker is gone.
    ScenarioState::SetShotsFired(true);
    Play(10.0f);
    EXPECT_EQ(AlphaOf(marker), 0.0f);
}

TEST_F(PanelsTest, TheRecentrePromptFollowsOnlyWhileItFadesIn) {
    LoadCockpit();
    const auto& prompt = The<RecenterViewModel>();
    Messages::Raise(RecenterRequiredMessage{.IsRequired = true});
    // The player looks right while the prompt fades in and ahead once it is fully shown. The
    // prompt stays 4 units to the right, where he was looking during the fade.
    LookAt({100, 3, 0});
    Play(0.6f);
    LookAt({0, 3, 100});
    EXPECT_EQ(AlphaOf(prompt), 1.0f);
    EXPECT_NEAR(prompt.Object().Position().x - Head().Position().x, 4.0f, 0.01f);
    EXPECT_TRUE(Scenes::FindObject("RecenterFader"));

    Messages::Raise(RecenterRequiredMessage{.IsRequired = false});
    Play(0.6f);
    EXPECT_EQ(AlphaOf(prompt), 0.0f);
    EXPECT_FALSE(Scenes::FindObject("RecenterFader"));
}

TEST_F(PanelsTest, TheTouchOverlayMirrorsTheReticleAndWorksTheBinoculars) {
    LoadCockpit();
    auto& overlay = *Spawn(R"({"MobileControlsViewModel": {}})").Find<MobileControlsViewModel>();
    const Unit& enemy = PlaceDummy("PanzerIV", {0, 300});
    Play(0.5f);
    LookAt(enemy.AimCenter().Position());
    EXPECT_EQ(Read(overlay, "IsReticleOnTarget"), Value(true));
    EXPECT_EQ(Read(overlay, "IsReticleNeutral"), Value(false));

    // The same call puts the binoculars up and takes them down, so the order of the two values
    // matters.
    for (const bool areUp : {true, false}) {
        overlay.ToggleBinoculars();
        EXPECT_EQ(Scenes::FindObject("Binoculars") != nullptr, areUp);
    }
}

TEST_F(PanelsTest, TheLoadingTipHoldsTheBattleUntilItHasBeenRead) {
    // A stored 1 shows "b" and moves on to 2. A stored 7 is past the end, so the last tip is shown
    // and the index wraps to 0. With no tips the text is empty and the index stays 0.
    const struct {
        const char* tips;
        int storedIndex;
        const char* shown;
        int nextIndex;
    } cases[] = {
        {R"(["a", "b", "c"])", 1, "b", 2}, {R"(["a", "b", "c"])", 7, "c", 0}, {"[]", 0, "", 0}};
    for (const auto& [tips, storedIndex, shown, nextIndex] : cases) {
        Storage::Plain().SetInt("CurrentTipIndex", storedIndex);
        // Doubled braces are single ones in the JSON; the lone pair takes the tips.
        LoadScene(fmt::format(R"({{"children": {{"Root": {{"Bootstrap": {{}}}},
            "Tip": {{"SceneTransitionTipViewModel": {{"tips": {}}}}}}}}})",
                              tips));
        Step(2);
        Services::Find<SceneLoader>()->TransitionToScene("ProvingGround", true);
        // The old scene must still be active after 3.8 seconds and the new one after 4.3, which
        // leaves the tip about four seconds to be read.
        Play(3.8f);
        EXPECT_EQ(The<SceneTransitionTipViewModel>().TipText(),
                  std::string("<size=75%>Tip...</size>\n\n") + shown);
        EXPECT_NE(Scenes::Active().Name(), "ProvingGround");
        Play(0.5f);
        EXPECT_EQ(Scenes::Active().Name(), "ProvingGround");
        EXPECT_EQ(Storage::Plain().GetInt("CurrentTipIndex"), nextIndex);
    }
}

} // namespace
} // namespace Zelkova
