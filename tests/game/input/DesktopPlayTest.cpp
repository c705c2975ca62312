/*
 * Plays the cockpit with mouse and keyboard and checks what the player would notice: how the tank
 * and the view move, what the reticle reports, and what a click makes the gunner do. The fixture
 * loads the cockpit before a test body runs. A test then places units or scenery, feeds input or
 * raises a message, lets game time pass and reads the result.
 */
#include "engine/audio/AudioSource.h"
#include "engine/render/Renderer.h"
#include "engine/render/Surface.h"
#include "engine/render/components/MeshRenderer.h"
#include "game/battle/units/Building.h"
#include "game/battle/vehicles/Turret.h"
#include "game/input/TargetOverlay.h"
#include "game/screens/battle/Markers.h"
#include "game/shell/Messages.h"
#include "support/CockpitTest.h"

namespace Zelkova {
namespace {

using namespace engine;

class DesktopPlayTest : public support::CockpitTest {
protected:
    DesktopPlayTest() { LoadCockpit(); }

    // In degrees, positive to the right: a target at x 40, z 70 is expected near 30, one at x -40,
    // z 40 near -45.
    static float TurretAngle() { return Player().FindBelow<Turret>()->TurretAngle(); }
    // The lens is recognised by a camera beneath the overlay, so a camera left there would count
    // as open.
    static bool IsLensOpen() { return The<TargetOverlay>().FindBelow<Camera>() != nullptr; }
};

TEST_F(DesktopPlayTest, KeysDriveAndPivotWhileTheViewStaysLevel) {
    // Taken before the tank moves, as the later check compares with this resting value and not
    // with zero.
    const float tilt = Head().Forward().y;
    Hold(Key::D, 3.0f);
    const float heading = Heading(Player().Object().Forward());
    // D must pivot the tank nearly on the spot: more than 30 degrees to the right, yet within 4 m
    // of the origin.
    EXPECT_GT(heading, 30.0f);
    EXPECT_LT(Length(Flat(Player().Object().Position())), 4.0f);

    Hold(Key::W, 5.0f);
    // Projecting the position on the heading counts the distance gained the way the tank now
    // faces, so a sideways slide would not pass.
    EXPECT_GT(Dot(Player().Object().Position(), Player().Object().Forward()), 12.0f);
    EXPECT_NEAR(Head().Forward().y, tilt, 1e-3f);
    EXPECT_NEAR(Heading(Head().Forward()), Heading(Player().Object().Forward()), 1.0f);
    EXPECT_EQ(log.Problems(), std::vector<std::string>());
}

TEST_F(DesktopPlayTest, TheMouseTurnsTheViewWithinItsLimits) {
    // It starts 10 degrees down, over his turret roof.
    EXPECT_NEAR(Head().LocalEuler().x, 10.0f, 0.01f);
    // A move of 100 is worth 60 degrees on both axes. Upwards that takes the pitch from 10 to -50,
    // which the Euler angle reports as 310.
    InputFeed::MoveMouse(Vec2(100, 100) / Input::CapturedMouseScale);
    Step();
    EXPECT_NEAR(Head().LocalEuler().y, 60.0f, 0.01f);
    EXPECT_NEAR(Head().LocalEuler().x, 310.0f, 0.01f);

    // At the same rate this would be 600 degrees down, so the result shows the stop at 70.
    InputFeed::MoveMouse(Vec2(0, -1000) / Input::CapturedMouseScale);
    Step();
    EXPECT_NEAR(Head().LocalEuler().x, 70.0f, 0.01f);
}

TEST_F(DesktopPlayTest, BinocularsAreUpWhileEitherButtonIsHeld) {
    LookAt(Head().Position() + Vec3(0.0f, 50.0f, 100.0f));
    for (const Key key : {Key::MouseRight, Key::B}) {
        InputFeed::SetKey(key, true);
        Step(3);
        EXPECT_TRUE(Scenes::FindObject("Binoculars"));
        // In the open sky it floats at 10 m.
        EXPECT_NEAR(Sight().Object().LocalScale().x, 0.02f, 1e-4f);

        // Releasing must also bring the reticle back from 0.02 to 0.1, so that the second key
        // starts from the same state as the first.
        InputFeed::SetKey(key, false);
        Step(3);
        EXPECT_FALSE(Scenes::FindObject("Binoculars"));
        EXPECT_NEAR(Sight().Object().LocalScale().x, 0.1f, 1e-4f);
    }
}

TEST_F(DesktopPlayTest, TheReticleTellsFriendFromFoeAndKeepsItsAimInTheSky) {
    Unit& comrade = PlaceDummy("Sherman75", {-30, 60});
    Unit& enemy = PlaceDummy("PanzerIV", {30, 90});
    Play(0.5f);

    LookAt(comrade.AimCenter().Position());
    EXPECT_EQ(Sight().OverDisposition(), OverObjectDisposition::Friendly);
    EXPECT_EQ(Sight().OverObject(), &comrade.Object());
    EXPECT_FALSE(IsLensOpen());

    LookAt(enemy.AimCenter().Position());
    EXPECT_EQ(Sight().OverDisposition(), OverObjectDisposition::Enemy);
    EXPECT_TRUE(IsLensOpen());

    // Kept for an exact comparison: over empty sky the reticle drops its target but must leave the
    // last aim position as it was.
    const Vec3 aim = Sight().AimPosition();
    LookAt({0, 50, 100});
    Play(0.5f);
    EXPECT_EQ(Sight().OverDisposition(), OverObjectDisposition::None);
    EXPECT_EQ(Sight().AimPosition(), aim);
    EXPECT_FALSE(IsLensOpen());
}

TEST_F(DesktopPlayTest, AnEnemyThatTheGunCannotReachIsNotOffered) {
    Unit& enemy = PlaceDummy("PanzerIV", {0, 60});
    // The commander sees over it; his gun does not.
    PlaceWall({0, 8}, 20.0f, 2.9f);
    Play(0.5f);

    LookAt(enemy.AimHigh().Position());
    // The wall stands at 8 m, so a depth beyond 50 m proves that the line of sight cleared it. The
    // missing target is then due to the gun and not to a blocked view.
    EXPECT_GT(Sight().AimPosition().z, 50.0f);
    EXPECT_EQ(Sight().OverDisposition(), OverObjectDisposition::None);
    EXPECT_EQ(Sight().OverObject(), nullptr);
}

TEST_F(DesktopPlayTest, APickedEnemyIsCalledOutMarkedLoadedForAndShotAt) {
    // Beyond the machine gun's reach, and a target for another shell than the one in the breech.
    Unit& enemy = PlaceDummy("WehrmachtRifle", {150, 200});
    Play(0.5f);

    ClickAt(enemy.AimCenter().Position());
    EXPECT_TRUE(Player().Object().FindChild("Intercom")->Find<AudioSource>()->IsPlaying());
    const auto& marker = The<GunnerTargetViewModel>();
    ASSERT_TRUE(IsUp<GunnerTargetViewModel>());
    // The marker floats 20 m from the head along the view, not at the target, which is 250 m away
    // (150 across, 200 ahead).
    const Vec3 toMarker = marker.Object().Position() - Head().Position();
    EXPECT_NEAR(Length(toMarker), 20.0f, 0.01f);
    EXPECT_LT(Angle(toMarker, Head().Forward()), 0.5f);

    // Progress has to pass one half with no shot fired yet, which separates the loading from the
    // shot.
    EXPECT_TRUE(PlayUntil([&] { return marker.EngageTargetProgress() > 0.5f; }, 10.0f));
    EXPECT_FALSE(ScenarioState::ShotsFired());
    EXPECT_TRUE(PlayUntil(ScenarioState::ShotsFired, 15.0f));
    // atan(150 / 200) is 36.9 degrees.
    EXPECT_NEAR(TurretAngle(), 37.0f, 2.0f);
}

TEST_F(DesktopPlayTest, APickedHouseIsCalledOutAsABuildingAndShotAt) {
    // 80 m off to the right.
    const Vec3 at = OnGround(FromGround({40, 70}));
    // The doubled braces are how fmt writes literal ones; the three single pairs take the
    // position.
    SceneObject& house = Spawn(fmt::format(
        R"({{"extends": "templates/scenery/Cottage.json", "position": [{}, {}, {}], "rotation": [0, 210, 0]}})",
        at.x, at.y, at.z));
    const auto& building = *house.Find<Building>();
    Play(0.5f);

    LookAt(building.AimCenter().Position());
    EXPECT_EQ(Sight().OverDisposition(), OverObjectDisposition::Neutral);
    EXPECT_EQ(Sight().OverObject(), &house);
    EXPECT_FALSE(IsLensOpen()) << "the lens is for enemies";
    Messages::Raise(AppPauseStateMessage{.IsAppPaused = true});
    Step();
    EXPECT_EQ(Sight().OverObject(), nullptr) << "a hidden reticle offers no house";
    Messages::Raise(AppPauseStateMessage{.IsAppPaused = false});
    Step();

    ClickAt(building.AimCenter().Position());
    EXPECT_TRUE(Player().Object().FindChild("Intercom")->Find<AudioSource>()->IsPlaying());
    EXPECT_TRUE(IsUp<GunnerTargetViewModel>());
    EXPECT_TRUE(PlayUntil(ScenarioState::ShotsFired, 20.0f));
    // atan(40 / 70) is 29.7 degrees.
    EXPECT_NEAR(TurretAngle(), 30.0f, 3.0f);
}

TEST_F(DesktopPlayTest, AClickOnTheGroundTurnsTheTurretAndALongPressCentresIt) {
    ClickAt({-40, 0, 40});
    EXPECT_FALSE(IsUp<GunnerTargetViewModel>());
    Play(5.0f);
    EXPECT_NEAR(TurretAngle(), -45.0f, 2.0f);

    // The release must not count as another click on that ground.
    Hold(Key::MouseLeft, 1.5f);
    Play(5.0f);
    EXPECT_NEAR(TurretAngle(), 0.0f, 2.0f);
}

TEST_F(DesktopPlayTest, DeathDarkensTheViewAndBlindsTheReticle) {
    Unit& comrade = PlaceDummy("Sherman75", {0, 60});
    SceneObject& veil = *Head().FindChild("ScreenFader");
    EXPECT_FALSE(veil.IsActiveSelf());

    Messages::Raise(DevicePlayerKilledMessage{});
    Play(0.5f);
    // The fade takes about a second: half opaque after 0.5 s and exactly 1 at 1.1 s, so it must
    // stop there and not overshoot.
    EXPECT_NEAR(veil.Find<MeshRenderer>()->OwnMaterial().color.a, 0.5f, 0.05f);
    Play(0.6f);
    EXPECT_TRUE(veil.IsActiveSelf());
    EXPECT_EQ(veil.Find<MeshRenderer>()->OwnMaterial().color.a, 1.0f);

    LookAt(comrade.AimCenter().Position());
    EXPECT_EQ(Sight().OverDisposition(), OverObjectDisposition::None);
}

TEST_F(DesktopPlayTest, NothingButHisOwnTankComesThroughTheHatch) {
    const auto drawn = [](const SceneObject& object) {
        const std::vector<MeshRenderer*> renderers = object.FindAllBelow<MeshRenderer>();
        return std::ranges::count_if(renderers, &MeshRenderer::IsEnabled);
    };
    // The baseline for the check after drawing. It must be above zero, or that equality could hold
    // with no tank to be seen.
    const auto own = drawn(Player().Object());
    ASSERT_GT(own, 0);
    // The pole stands where he does, and its flag flies high above his head.
    SceneObject& pole = Spawn(R"({"extends": "templates/match/VictoryLocation.json"})");
    pole.SetPosition(Player().Object().Position());
    SceneObject& branch = Spawn(R"({"MeshRenderer": {"mesh": "Cube"}})");
    branch.SetPosition(Head().Position() + Vec3(0.3f, 0.5f, 0.8f));
    OffscreenSurface surface{{64, 36}};
    Renderer renderer;
    // Game time alone must leave the branch visible. The hiding comes with the draw, so the check
    // has to stand between the two.
    Play(0.2f);
    EXPECT_EQ(drawn(branch), 1) << "only pictures need the hatch clear";

    renderer.Draw({64, 36});
    EXPECT_FALSE(pole.Find<MeshRenderer>()->IsEnabled());
    EXPECT_TRUE(pole.FindChild("Flag")->Find<MeshRenderer>()->IsEnabled());
    EXPECT_EQ(drawn(branch), 0);
    EXPECT_EQ(drawn(Player().Object()), own);

    pole.SetPosition(Player().Object().Position() + Vec3(20.0f, 0.0f, 0.0f));
    Play(0.2f);
    // Moving the pole away is not enough for this check: visibility changes with a draw, so
    // another one is needed.
    renderer.Draw({64, 36});
    EXPECT_TRUE(pole.Find<MeshRenderer>()->IsEnabled()) << "once it is away it shows again";
}

TEST_F(DesktopPlayTest, OverAPanelTheRingShrinksToLeaveItsLabelsReadable) {
    // Scale divided by distance gives the apparent size, so the ring over a near panel can be
    // compared with the one far off on the ground.
    const auto sizePerMetre = [] {
        const SceneObject& sight = Sight().Object();
        return sight.LocalScale().x / Distance(sight.Position(), Head().Position());
    };
    LookAt(Player().Object().Position() + Vec3(0.0f, 0.0f, 60.0f));
    const float overGround = sizePerMetre();
    Tap(Key::Tab);
    LookAt(Control("Hold"));
    EXPECT_NEAR(sizePerMetre(), 0.4f * overGround, 0.01f * overGround);
}

TEST_F(DesktopPlayTest, APlayerWhoComesLateIsNotLeftInTheDark) {
    DestroyNow(Player().Object());
    Spawn(R"({"extends": "templates/player/Tiger.json"})");
    Step();
    // Raised after the spawn, so the new tank's fader exists by then. Within 0.6 s it has to be
    // inactive.
    Messages::Raise(MainCameraChangedMessage{Camera::Main()});
    Play(0.6f);
    EXPECT_FALSE(Head().FindChild("ScreenFader")->IsActiveSelf());
}

} // namespace
} // namespace Zelkova
