/*
 * Plays the cockpit with a fake headset and hand controller, from driving and pointing to leaving
 * the battle and losing the controller. Each test writes to the headset's fields, lets the game
 * run with Step or Play so that it notices, and then checks the view models, the vehicle's input
 * or the log.
 */
#include "game/input/VehicleInput.h"
#include "game/screens/battle/AfterActionReport.h"
#include "game/screens/battle/Markers.h"
#include "game/screens/battle/QuitPanels.h"
#include "game/screens/battle/UnitOrdersViewModel.h"
#include "game/shell/Messages.h"
#include "support/CockpitTest.h"
#include "support/FakeHeadset.h"

namespace Zelkova {
namespace {

using namespace engine;

class ControllerPlayTest : public support::CockpitTest {
protected:
    // Members are built before this body runs, so the fake headset is already there when the
    // cockpit loads.
    ControllerPlayTest() {
        LoadCockpit();
        Play(1.5f);
    }

    // Turns the controller within the rig's space, hence the conversion. The direction is taken
    // from the rig's origin.
    void PointAt(Vec3 point) {
        const SceneObject& rig = *Head().Parent();
        headset.controller.pose.rotation = LookRotation(rig.PointToLocal(point));
        Step(3);
    }
    // Steps after both changes, so the game sees the press and the release, and the button is up
    // again for the next call.
    void Press(bool& button) {
        button = true;
        Step(2);
        button = false;
        Step(2);
    }
    void PressAt(Vec3 point) {
        PointAt(point);
        Press(headset.controller.isClickHeld);
    }

    support::FakeHeadset headset;
};

TEST_F(ControllerPlayTest, TheTouchpadDrivesOutsideItsDeadZone) {
    // The values fit a dead zone of 0.125 around the centre (0.5, 0.5), with the rest stretched to
    // 1. For (0.6, 0.25), x is off by 0.1 and gives 0, while y is off by 0.25 and gives (0.25 -
    // 0.125) / (0.5 - 0.125) = 1/3. The last case follows full reverse, so it shows that lifting
    // the finger lets go of both.
    const struct {
        std::optional<Vec2> touch;
        float steering;
        float throttle;
    } cases[] = {{Vec2(0.5f, 0.375f), 0, 0},
                 {Vec2(0.6f, 0.25f), 0, 1 / 3.0f},
                 {Vec2(1, 0), 1, 1},
                 {Vec2(0, 1), -1, -1},
                 {std::nullopt, 0, 0}};
    for (const auto& [touch, steering, throttle] : cases) {
        headset.controller.touch = touch;
        Step(2);
        EXPECT_NEAR(VehicleInput::Instance().Steering(), steering, 1e-5f);
        EXPECT_NEAR(VehicleInput::Instance().Throttle(), throttle, 1e-5f);
    }
}

TEST_F(ControllerPlayTest, ThePointerPicksTargetsAndGivesOrders) {
    Unit& comrade = PlaceDummy("Sherman75", {-30, 40});
    Unit& enemy = PlaceDummy("PanzerIV", {150, 200});
    Play(0.5f);

    PressAt(enemy.AimCenter().Position());
    EXPECT_EQ(The<GunnerTargetViewModel>().Target(), &enemy.AimCenter());

    // The comrade is pressed first, so that the order has a unit to go to.
    PressAt(comrade.AimCenter().Position());
    PressAt(Control("Hold"));
    EXPECT_TRUE(PlayUntil([&] { return comrade.CurrentOrder() == Order::HoldPosition; }, 5.0f));
}

TEST_F(ControllerPlayTest, TheAppButtonAsksBeforeLeaving) {
    Press(headset.controller.isAppHeld);
    // Leaves the first press unanswered; the second must still bring the panel up, and the panel
    // must go away by itself 1.5 seconds later.
    Play(3.0f);
    Press(headset.controller.isAppHeld);
    Play(0.5f);
    EXPECT_TRUE(IsUp<VrQuitViewModel>());
    Play(1.0f);
    EXPECT_FALSE(IsUp<VrQuitViewModel>());

    Press(headset.controller.isAppHeld);
    PressAt(Control("Leave"));
    EXPECT_TRUE(log.Contains("TransitionToScene Base"));
}

TEST_F(ControllerPlayTest, InTheHeadsetTheReportStandsAheadOfTheTankWhereverTheHeadTurns) {
    headset.head.rotation = FromEuler(20.0f, 120.0f, 0.0f);
    Step(2);
    Messages::Raise(ScenarioEndedMessage{});
    Play(1.0f);
    const SceneObject& rig = *Head().Parent();
    const SceneObject& report = The<AfterActionReportViewModel>().Object();
    // Measured from the rig's forward direction, not the head's, which was turned by 120 degrees
    // above.
    EXPECT_LT(Distance(report.Position(), rig.Position() + 8.0f * rig.Forward()), 0.01f);
}

TEST_F(ControllerPlayTest, TheDesktopTakesOverWhileTheControllerIsAway) {
    Unit& enemy = PlaceDummy("PanzerIV", {150, 200});
    // Away first and then back, so both handovers are played.
    for (const bool isConnected : {false, true}) {
        headset.controller.isConnected = isConnected;
        Play(2.2f);
        EXPECT_EQ(Sight().Object().Name(), isConnected ? "PointerReticle" : "GazeReticle");
        EXPECT_EQ(IsShown("binoculars"), !isConnected);
        // Without the controller, the view does the aiming.
        isConnected ? PointAt(enemy.AimCenter().Position()) : LookAt(enemy.AimCenter().Position());
        EXPECT_EQ(Sight().OverObject(), &enemy.Object());
    }
    EXPECT_EQ(log.Count("[DesktopInputSource] with pointer support [False]"), 1);
    // One of the two comes from before the loop, the other from the controller's return.
    EXPECT_EQ(log.Count("[DaydreamInputSource] with pointer support [True]"), 2);
}

TEST_F(ControllerPlayTest, PanelsStillAnswerTheViewOnceTheControllerHasGone) {
    headset.controller.isConnected = false;
    Play(2.2f);
    Tap(Key::Tab);
    // Click stands in for PressAt here, as there is no controller left to point with.
    Click("Dismiss");
    Play(0.5f);
    EXPECT_FALSE(IsUp<UnitOrdersViewModel>());
}

} // namespace
} // namespace Zelkova
