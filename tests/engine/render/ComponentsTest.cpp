/*
 * Runs cameras, materials, particle systems and trails with no device, reading their state and the
 * quads they would have drawn. Step advances the game, while Picture raises the event that a drawn
 * frame would raise. Particles are born and counted at pictures, not at steps, so several tests
 * hold pictures back on purpose and check what the first late one brings.
 */
#include "engine/device/Input.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/components/Camera.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/render/components/ParticleSystem.h"
#include "engine/render/components/TrailRenderer.h"
#include "engine/scene/content/Template.h"
#include "support/WorldTest.h"

namespace engine {
namespace {

/// The components on their own, without any graphics device.
class ComponentsTest : public support::WorldTest {
protected:
    ComponentsTest() { RegisterRenderTypes(Types()); }

    static std::vector<EffectQuad> QuadsOf(const Effect& effect, Vec3 wind = {}) {
        std::vector<EffectQuad> quads;
        effect.CollectQuads(wind, quads);
        return quads;
    }
    static void Picture() { Graphics::Get().PictureComing.Raise(); }
    /// As the game plays, with a picture every frame.
    void Show(float seconds) {
        for (int frame = 0; frame < RoundToInt(seconds * 60.0f); ++frame) {
            Step();
            Picture();
        }
    }
};

TEST_F(ComponentsTest, CameraProjectsAndCastsRays) {
    InputFeed::SetScreenSize({200, 100});
    Spawn(R"({"Camera": {}})");
    EXPECT_EQ(Camera::Main(), nullptr);
    // Turned by 90 degrees, the camera looks along +x with -z on its right. The scale of 7 must
    // not change the projection.
    Spawn(
        R"({"tag": "MainCamera", "rotation": [0, 90, 0], "scale": 7, "Camera": {"fieldOfView": 90}})");
    const Camera& camera = *Camera::Main();

    const Vec3 point(10, 5, -10);
    // The point is 10 deep, 10 to the right and 5 up. At 90 degrees the view there reaches 10 up
    // and, on a screen twice as wide as high, 20 to the side. Both offsets are half of that, which
    // gives pixel (150, 75).
    EXPECT_LT(Distance(camera.WorldToScreen(point), {150, 75, 10}), 1e-3f);
    EXPECT_LT(Distance(camera.ScreenToWorld({150, 75, 10}), point), 1e-3f);
    // The point is 15 from the camera, the root of 100 + 25 + 100.
    EXPECT_LT(Distance(camera.ScreenPointToRay({150, 75}).At(15), point), 1e-3f);
    EXPECT_LT(camera.WorldToViewport(-point).z, 0.0f);
}

TEST_F(ComponentsTest, OwnMaterialsAreSharedWithNobody) {
    AddFile("red.json", R"({"_Color": "#ff0000"})");
    MeshRenderer& first =
        *Spawn(R"({"MeshRenderer": {"material": "red.json"}})").Find<MeshRenderer>();
    first.OwnMaterial().color.a = 0.5f;
    MeshRenderer& copy = *Instantiate(first.Object()).Find<MeshRenderer>();
    // The copy was made between the two changes, so it must have the alpha of the first but not
    // the green of the second.
    first.OwnMaterial().color.g = 1.0f;

    EXPECT_EQ(Assets::Load<Material>("red.json")->color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(copy.OwnMaterial().color, (Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(first.GetMaterial()->color, (Color{1, 1, 0, 0.5f}));
}

TEST_F(ComponentsTest, ABurstFliesFromWhereItsObjectWasPutAndPlaysAgainWhenActivated) {
    // A copy of the shared random source tells its next number in advance. If the particles drew
    // from the shared source, the comparison at the end would fail.
    const std::uint32_t nextLuck = RandomSource(Random()).Bits();
    SceneObject& object = Spawn(R"({"ParticleSystem": {"loops": false, "duration": 0.1, "burst": 5,
        "lifetime": 2, "speed": 10, "spread": 0, "gravity": 10}})");
    const ParticleSystem& system = *object.Find<ParticleSystem>();
    object.SetPosition({7, 0, 0});
    // Born at the first picture, a second late, the burst is where it would have been.
    Step(61);
    EXPECT_EQ(system.ParticleCount(), 0);
    Picture();
    ASSERT_EQ(system.ParticleCount(), 5);
    // After one second, a speed of 10 against a gravity of 10 gives a height of 10 - 10 / 2 = 5.
    EXPECT_LT(Distance(QuadsOf(system)[0].position, {7, 5, 0}), 0.1f);
    // This brings the burst past its lifetime of 2 seconds.
    Show(1.1f);
    EXPECT_FALSE(system.IsPlaying());

    object.SetActive(false);
    object.SetActive(true);
    Show(1.0f / 60.0f);
    EXPECT_EQ(system.ParticleCount(), 5);
    EXPECT_EQ(Random().Bits(), nextLuck);
}

TEST_F(ComponentsTest, EmissionFollowsItsSwitchAndStopReachesChildren) {
    SceneObject& object = Spawn(R"({"ParticleSystem": {"rate": 20, "lifetime": 1, "drag": 50},
        "children": {"Sparks": {"ParticleSystem": {"rate": 90, "maxParticles": 8}}}})");
    ParticleSystem& smoke = *object.Find<ParticleSystem>();
    const ParticleSystem& sparks = *object.Child(0).Find<ParticleSystem>();
    Show(3);
    // Births at 20 a second that live for one second level off at 20, while the sparks are held at
    // their maximum of 8.
    EXPECT_NEAR(smoke.ParticleCount(), 20, 1);
    EXPECT_EQ(sparks.ParticleCount(), 8);
    // Strong drag makes the smoke take on the wind's speed of 4 almost at once, so a particle
    // nearly one second old has drifted about 4.
    EXPECT_NEAR(QuadsOf(smoke, {4, 0, 0}).front().position.x, 4.0f, 0.4f);

    smoke.SetEmissionEnabled(false);
    Show(1.1f);
    EXPECT_EQ(smoke.ParticleCount(), 0);
    // Switching emission off lets the living particles die out but does not end the playing, as
    // Stop does.
    EXPECT_TRUE(smoke.IsPlaying());
    smoke.Stop();
    smoke.Clear();
    Show(1.0f / 60.0f);
    EXPECT_FALSE(sparks.IsPlaying());
}

TEST_F(ComponentsTest, ALongWaitForAPictureBearsOnlyWhatStillLivesAlongTheWay) {
    SceneObject& object =
        Spawn(R"({"ParticleSystem": {"rate": 20, "lifetime": 1, "speed": 0, "size": 1}})");
    const ParticleSystem& dust = *object.Find<ParticleSystem>();
    Show(1.0f / 60.0f);
    // Three seconds at half a metre a frame lead to x = 90. At 20 births a second 60 are due, but
    // those of the first two seconds have died by the picture.
    for (int frame = 1; frame <= 180; ++frame) {
        object.SetPosition({frame * 0.5f, 0, 0});
        Step();
    }
    EXPECT_EQ(dust.ParticleCount(), 0);
    Picture();
    EXPECT_NEAR(dust.ParticleCount(), 20, 1);
    float least = Infinity;
    for (const EffectQuad& quad : QuadsOf(dust)) {
        least = std::min(least, quad.position.x);
        EXPECT_LE(quad.position.x, 90.0f);
    }
    // The last second of the way, 30 m.
    EXPECT_NEAR(least, 60.0f, 2.0f);
}

TEST_F(ComponentsTest, ATrailKeepsItsLengthAndDoesNotBridgeAClear) {
    SceneObject& shell = Spawn(R"({"TrailRenderer": {"seconds": 0.1}})");
    TrailRenderer& trail = *shell.Find<TrailRenderer>();
    for (int frame = 1; frame <= 30; ++frame) {
        shell.SetPosition({0, 0, frame});
        Step();
    }
    EXPECT_EQ(QuadsOf(trail).front().position.z, 30.0f);
    // A tenth of a second is six frames of 1 m each, so the tail lies near 30 - 6 = 24.
    EXPECT_NEAR(QuadsOf(trail).back().tail.z, 24.0f, 1.0f);

    trail.Clear();
    // A trail that kept its last point would now draw a quad across the whole jump.
    shell.SetPosition({500, 0, 0});
    Step(2);
    EXPECT_TRUE(QuadsOf(trail).empty());
}

} // namespace
} // namespace engine
