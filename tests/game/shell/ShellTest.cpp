#include "engine/audio/AudioSource.h"
#include "engine/device/Input.h"
#include "engine/device/Platform.h"
#include "engine/render/Graphics.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/storage/Storage.h"
#include "engine/terrain/Terrain.h"
#include "game/scenario/ScenarioState.h"
#include "game/shell/LocalStorage.h"
#include "game/shell/Messages.h"
#include "game/shell/SceneLoader.h"
#include "game/shell/TipsManager.h"
#include "game/shell/audio/AudioUtils.h"
#include "game/shell/behaviours/Population.h"
#include "game/shell/diagnostics/Diagnostics.h"
#include "game/shell/display/OcclusionCuller.h"
#include "game/shell/terrain/TerrainUtils.h"
#include "game/shell/utilities/ObjectInstancePool.h"
#include "game/shell/utilities/Yielders.h"
#include "support/GameTest.h"

namespace Zelkova {
namespace {

using namespace engine;

constexpr const char* BattleScene = R"({"children": {
    "Root": {"Bootstrap": {}}, "Ground": {"Terrain": {}},
    "Sun": {"Light": {}, "rotation": [45, 0, 0]},
    "Camera": {"tag": "MainCamera", "Camera": {}, "position": [0, 2, 0]}}})";

class ShellTest : public support::GameTest {
protected:
    ShellTest() { AddFile("scenes/Base.json", R"({"children": {"Root": {"Base": {}}}})"); }
    ~ShellTest() override { Platform::Current() = {}; }

    void StartBattle() {
        LoadScene(BattleScene);
        Step(2);
    }

    static std::shared_ptr<AudioClip> Silence(float seconds) {
        return std::make_shared<AudioClip>(std::vector<std::int16_t>(RoundToInt(seconds * 100)),
                                           100);
    }

    Tracked listener;
};

TEST_F(ShellTest, WaitsAreFlooredToTenthsInSinglePrecision) {
    const std::pair<float, float> cases[] = {{0.25f, 0.2f}, {0.29999998f, 0.2f}, {0.3f, 0.3f},
                                             {0.7f, 0.7f},  {0.9f, 0.9f},        {1.3f, 1.3f},
                                             {0.05f, 0.0f}};
    for (const auto& [asked, lasts] : cases) {
        EXPECT_EQ(Yielders::WaitSeconds(asked).Duration(), lasts);
    }
}

TEST_F(ShellTest, TheWayHomeLeadsThroughTheUnloaderAndIgnoresASecondRequest) {
    StartBattle();
    auto& loader = *Services::Find<SceneLoader>();
    loader.TransitionToScene("Base", false);
    loader.TransitionToScene("Test", true);
    Play(0.25f);
    EXPECT_TRUE(Services::Find<SceneLoader>());
    Play(0.1f);
    EXPECT_FALSE(Services::Find<MessageRouter>());
    Play(0.9f);
    EXPECT_EQ(Scenes::Active().Name(), "Test");
    EXPECT_TRUE(PlayUntil([] { return Scenes::Active().Name() == "ScenarioUnloader"; }, 0.1f));
    EXPECT_TRUE(PlayUntil([] { return Scenes::Active().Name() == "Base"; }, 0.1f));
    EXPECT_EQ(log.Count("SceneLoader: TransitionToScene"), 1);
}

TEST_F(ShellTest, ARestartWaitsForTheTipAndForgetsALateShot) {
    StartBattle();
    SceneLoader::AllowSceneActivation = false;
    const Ref<SceneLoader> loader = Services::Find<SceneLoader>();
    loader->TransitionToScene("Test", true);
    Play(5);
    EXPECT_TRUE(SceneLoader::IsReadyToActivate && loader);

    ScenarioState::SetShotsFired(true);
    SceneLoader::AllowSceneActivation = true;
    Step(2);
    EXPECT_FALSE(loader);
    EXPECT_FALSE(ScenarioState::ShotsFired());
    EXPECT_FALSE(SceneLoader::IsReadyToActivate);
}

TEST_F(ShellTest, TheFrameRateCountsPicturesShownNotFramesPlayed) {
    double now = 0.0;
    world.GetClock().realTime = [&] { return now; };
    StartBattle();
    // Fifteen pictures a second, each made up for by four frames.
    for (int frame = 0; frame < 130; ++frame) {
        now += World::FrameSeconds;
        if (frame % 4 == 0) ++world.GetClock().picturesShown;
        Step();
    }
    EXPECT_NEAR(Services::Find<FPSLogger>()->CurrentFps(), 15.0f, 0.1f);
    EXPECT_TRUE(log.Contains("FPS: 15"));
}

TEST_F(ShellTest, TheTerrainIsTunedToTheGraphicsDevice) {
    const std::pair<const char*, float> cases[] = {
        {"Adreno (TM) 540", 200}, {"Adreno 630", 150}, {"X540", 150}};
    for (const auto& [device, pixelError] : cases) {
        Graphics::Get().SetDeviceName(device);
        StartBattle();
        EXPECT_EQ(Terrain::Active()->PixelError(), pixelError) << device;
    }
    EXPECT_TRUE(log.Contains("PE 150"));
}

TEST_F(ShellTest, EscapeQuitsAtHomeUnlessTheExpansionFileIsDownloading) {
    Scenes::LoadNow("Base");
    Step(2);
    for (const bool isDownloading : {true, false}) {
        Messages::Raise(ObbDownloadingMessage{isDownloading});
        InputFeed::TapKey(Key::Escape);
        Step();
        EXPECT_EQ(world.IsQuitRequested(), !isDownloading);
    }
}

TEST_F(ShellTest, AMissingExpansionFileHidesTheSceneUntilAResumeFindsIt) {
    struct Store : ExpansionFiles {
        std::optional<std::string> Folder() const override { return "obb"; }
        std::optional<std::string> MainFile(const std::string&) const override { return file; }
        std::optional<std::string> file;
    } store;
    Platform::Current() = {.system = OperatingSystem::Android, .expansionFiles = &store};
    const SceneObject& root =
        Spawn(R"({"GooglePlayLoader": {"_disableWhenDownloadRequired": ["A", "B"]},
                                        "children": {"A": {}, "B": {"active": false}}})");
    Step();
    for (const bool isThere : {false, true}) {
        if (isThere) store.file = "main.obb";
        world.SetPaused(true);
        world.SetPaused(false);
        EXPECT_EQ(root.Child(0).IsActiveSelf(), isThere);
        EXPECT_FALSE(root.Child(1).IsActiveSelf());
    }
}

TEST_F(ShellTest, AnAlteredCheckEntryWipesTheStoreBeforeTheFirstRead) {
    // A readable file with the wrong entry is tampered with, not damaged: the generation before it
    // does not stand in.
    Storage::Encrypted().SetString("chk", "zlk");
    Storage::Encrypted().SetInt("DevicePlayerXp", 500);
    Step();
    Storage::Encrypted().SetInt("DevicePlayerXp", 9999);
    Storage::Encrypted().SetString("chk", "xyz");
    Step();
    Storage::Open(UserFolders::Under(folder.Path()));
    EXPECT_EQ(LocalStorage::GetInt("DevicePlayerXp", 0), 0);
    EXPECT_TRUE(log.Contains("Deleting all persisted data because it's been tampered with"));
    EXPECT_FALSE(log.Contains("taken instead"));
}

TEST_F(ShellTest, AOneTimeTipComesOnceASceneUntilItIsAcknowledged) {
    int shown = 0;
    for (const bool acknowledges : {false, true, true}) {
        StartBattle();
        Messages::Subscribe<ShowTipMessage>(&listener, [&] { ++shown; });
        auto& tips = *Services::Find<TipsManager>();
        tips.ShowOneTimeTip(TipsManager::Tip::ShootWhileMoving, 0);
        tips.ShowOneTimeTip(TipsManager::Tip::ShootWhileMoving, 0);
        if (acknowledges) tips.AcknowledgeTip();
        Services::Reset();
    }
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(LocalStorage::GetInt("ShootWhileMovingShown"), 1);
}

TEST_F(ShellTest, QueuedVoicesTakeTurnsAndASequenceOutlivesItsSource) {
    StartBattle();
    auto& first = *Spawn(R"({"AudioSource": {}})").Find<AudioSource>();
    auto& second = *Spawn(R"({"AudioSource": {}})").Find<AudioSource>();
    Services::Find<AudioUtils>()->EnqueueClips(&first, {Silence(1)});
    Services::Find<AudioUtils>()->EnqueueClips(&second, {Silence(1)});
    Play(0.9f);
    EXPECT_TRUE(first.IsPlaying() && !second.IsPlaying());
    Play(0.2f);
    EXPECT_TRUE(second.IsPlaying());

    const RoutineHandle sequence = AudioUtils::PlayClipSequence(&first, {Silence(1), Silence(1)});
    Destroy(first.Object());
    Play(1.9f);
    EXPECT_TRUE(sequence.IsRunning());
    Play(0.2f);
    EXPECT_FALSE(sequence.IsRunning());
    EXPECT_TRUE(log.Problems().empty());
}

TEST_F(ShellTest, DeathMusicFadesInAndOutAgainWithTheScene) {
    StartBattle();
    auto& music =
        *Spawn(
             R"({"AudioSource": {"loop": true}, "MusicManager": {"_devicePlayerDeathMusic": "."}})")
             .Find<AudioSource>();
    music.SetClip(Silence(1));
    Step();
    Messages::Raise(DevicePlayerKilledMessage{});
    Play(0.25f);
    EXPECT_NEAR(music.Volume(), 0.5f, 0.01f);
    Play(1);
    Messages::Raise(SceneChangingMessage{});
    Play(1);
    EXPECT_NEAR(music.Volume(), 0.5f, 0.01f);
    Play(1.1f);
    EXPECT_FALSE(music.IsPlaying());
}

TEST_F(ShellTest, APoolOutlivesItsSceneAndSkipsTheCopiesThatDidNot) {
    AddFile("shell.json", "{}");
    const auto pool = [] {
        return &ObjectInstancePool::GetPool(Assets::Load<Template>("shell.json"));
    };
    ObjectInstancePool* const first = pool();
    const Ref<SceneObject> shell = &first->Get();
    first->Return(*shell);
    first->Return(*shell);
    EXPECT_EQ(&first->Get(), shell);
    EXPECT_NE(&first->Get(), shell);

    first->Return(*shell);
    StartBattle();
    Assets::ReleaseUnused();
    EXPECT_EQ(pool(), first);
    EXPECT_TRUE(first->Get().GetScene());
}

TEST_F(ShellTest, CratersScorchTheGroundAndAreClippedAtItsEdge) {
    StartBattle();
    Terrain& terrain = *Terrain::Active();
    terrain.SetData({.heights = HeightField(64, 65, 5), .splat = SplatMap(64)});
    TerrainUtils::DigCrater({0.5f, 0, 0.5f}, 2);
    const SplatMap::Weights middle = terrain.Splat().GetPatch({{32, 32}, {1, 1}})[0];
    EXPECT_NEAR(middle[0], 0.447f, 0.005f);
    EXPECT_NEAR(middle[2], 0.894f, 0.005f);
    TerrainUtils::DigCrater({-31.5f, 0, 31.5f}, 8);
    EXPECT_GT(terrain.Splat().GetPatch({{0, 63}, {1, 1}})[0][2], 0.5f);

    TerrainUtils::DigTrench({0, 0, 0}, Axis::Right, 2, 10);
    TerrainUtils::DigTrench({32, 0, 20}, Axis::Right, 2, 10);
    EXPECT_FLOAT_EQ(terrain.HeightAt({0, 0, 0}), 3);
    EXPECT_FLOAT_EQ(terrain.HeightAt({5, 0, 0}), 5);
}

TEST_F(ShellTest, AGroundShadowLivesOnlyAtTheLowestQualityAndOnlyInView) {
    StartBattle();
    const std::string tank = R"({"position": [0, 1, 50],
                                 "children": {"Shadow": {"MeshRenderer": {}, "TerrainShadow": {}}}})";
    const SceneObject& withSunShadows = Spawn(tank);
    Step();
    EXPECT_EQ(withSunShadows.ChildCount(), 0);

    Graphics::Get().SetQualityLevel(0);
    SceneObject& without = Spawn(tank);
    Step(2);
    const auto& shadow = *without.FindBelow<MeshRenderer>();
    EXPECT_NEAR(shadow.Object().Position().z, 51.06f, 0.01f);
    EXPECT_NEAR(shadow.WorldBounds().max.y, 0.01f, 1e-4f);
    without.SetPosition({50, 1, 0});
    Step();
    EXPECT_FALSE(shadow.IsEnabled());
}

TEST_F(ShellTest, AnOccluderHidesWhatIsBehindIt) {
    LoadScene(BattleScene);
    Spawn(R"({"tag": "Occluder", "position": [0, 2, 10], "BoxCollider": {}})");
    SceneObject& object = Spawn(R"({"position": [0, 2, 20], "MeshRenderer": {}})");
    Services::Find<OcclusionCuller>()->RegisterOccludee(object, object);
    for (const float z : {20.0f, 5.0f, 30.0f}) {
        object.SetPosition({0, 2, z});
        Step();
        EXPECT_EQ(object.Find<MeshRenderer>()->IsEnabled(), z < 10);
    }
    Services::Find<OcclusionCuller>()->UnregisterOccludee(object);
    EXPECT_TRUE(object.Find<MeshRenderer>()->IsEnabled());
}

TEST_F(ShellTest, SmallBehavioursKeepTheirTimes) {
    StartBattle();
    const SceneObject& grunt = Spawn(R"({"BaseGrunt": {"_cycleTime": 4}})");
    const SceneObject& sign =
        Spawn(R"({"RotateZDelayed": {"_rotateTo": 90, "_duration": 0.99, "_holdTime": 1}})");
    const SceneObject& rows = Spawn(
        R"({"RoundRobinActivator": {"_template": {}, "_numPerRow": 3, "_delayPerInstanceSeconds": 1}})");
    const Ref<SceneObject> debris = &Spawn(R"({"Cleanup": {"TimeBeforeCleanup": 2}})");
    Play(1.5f);
    EXPECT_NEAR(sign.Euler().z, 90, 0.01f);
    EXPECT_TRUE(debris);

    Play(3.4f);
    EXPECT_NEAR(grunt.Position().z, 1.35f, 0.1f);
    EXPECT_GT(sign.Euler().z, 0);
    EXPECT_LT(sign.Euler().z, 2);
    EXPECT_EQ(rows.Children().back()->Position(), Vec3(0, 0, 6));
    EXPECT_FALSE(debris);

    auto& scatterer = *Spawn(R"({"BoxCollider": {"size": 10}, "Scatterer": {"_spacing": 5,
                                 "_scatterables": [{"template": {}, "frequency": 1}]}})")
                           .Find<Scatterer>();
    scatterer.Scatter();
    EXPECT_EQ(scatterer.Object().ChildCount(), 9);
    scatterer.Reset();
    EXPECT_EQ(scatterer.Object().ChildCount(), 0);
}

} // namespace
} // namespace Zelkova
