/*
 * Brings up the home scene and the battle scenes. On creation each root applies its settings and
 * then builds the shared services; on its first frame it starts a routine that announces the scene
 * one frame later. From then on it polls Escape every frame and quits unless something forbids it:
 * a running download at home, or a transition or the desktop overlay in battle. Both roots share
 * CreateSingletons, so a service added there exists in either kind of scene.
 */
#include "game/shell/SceneRoots.h"

#include "engine/core/Text.h"
#include "engine/device/Input.h"
#include "engine/device/Platform.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/Physics.h"
#include "engine/render/Graphics.h"
#include "engine/scene/World.h"
#include "engine/scene/reflection/TypeBuilder.h"
#include "game/battle/ai/BehaviorTreeScheduler.h"
#include "game/battle/units/Raycaster.h"
#include "game/battle/units/UnitManifest.h"
#include "game/input/DesktopInput.h"
#include "game/input/InputSourceSelector.h"
#include "game/net/sync/NetworkEntityReceiver.h"
#include "game/online/AnalyticsReporter.h"
#include "game/online/AuthenticationManager.h"
#include "game/online/GameBackend.h"
#include "game/scenario/Inventory.h"
#include "game/scenario/XpManager.h"
#include "game/scenario/remote/RemoteScenarioManager.h"
#include "game/screens/battle/ControlOverlays.h"
#include "game/shell/LayerManager.h"
#include "game/shell/Messages.h"
#include "game/shell/SceneLoader.h"
#include "game/shell/TipsManager.h"
#include "game/shell/audio/AudioUtils.h"
#include "game/shell/diagnostics/Diagnostics.h"
#include "game/shell/display/CanvasTuner.h"
#include "game/shell/display/OcclusionCuller.h"
#include "game/shell/terrain/TerrainUtils.h"

namespace Zelkova {

using namespace engine;

namespace {

constexpr int TargetFrameRate = 60;
constexpr float BattleLodBias = 2.0f;

TerrainUtils::TerrainFidelityLevel FidelityFor(std::string_view deviceName) {
    using enum TerrainUtils::TerrainFidelityLevel;
    // The two parts are searched for separately, since other text may stand between them: "Adreno
    // (TM) 540" gives Low, "Adreno (TM) 530" gives Medium.
    return Text::Contains(deviceName, "Adreno") && Text::Contains(deviceName, "540") ? Low : Medium;
}

} // namespace

void SceneRoot::Describe(TypeBuilder<SceneRoot>& type) {
    // The roots must come before other components, which may look for the router and the services
    // as soon as they are created.
    type.Starts(StartOrder::SceneRoot);
}

void SceneRoot::CreateSingletons() {
    // Registered ahead of the singletons, so that they can already reach the router while they are
    // being created.
    Services::Register<MessageRouter>();

    // In alphabetical order, which is also the order in which they come to life.
    SceneObject& singletons = SceneObject::Create("Singletons");
    singletons.Add<AnalyticsReporter>();
    singletons.Add<AudioUtils>();
    singletons.Add<AuthenticationManager>();
    singletons.Add<BehaviorTreeScheduler>();
    singletons.Add<ControlInput>();
    singletons.Add<FPSLogger>();
    singletons.Add<GameBackendManager>();
    singletons.Add<InputSourceSelector>();
    singletons.Add<Inventory>();
    singletons.Add<NetworkEntityReceiver>();
    singletons.Add<OcclusionCuller>();
    singletons.Add<Raycaster>();
    // Being added here does not make every service available at once: SceneLoader registers itself
    // on creation, but TipsManager only on its first frame.
    singletons.Add<SceneLoader>();
    singletons.Add<TipsManager>();
    singletons.Add<UnitManifest>();
    singletons.Add<XpManager>();
}

bool SceneRoot::WasEscapeReleased() {
    return Input::State(Key::Escape).wentUp;
}

void Base::OnCreated() {
    CanvasTuner::Reset();
    RemoteScenarioManager::Instance().Init();
    Platform::Current().doesBackKeyLeaveApplication = true;
    CreateSingletons();
}

void Base::OnFirstFrame() {
    Graphics::Get().SetTargetFrameRate(TargetFrameRate);
    Graphics::Get().SetVerticalSync(false);
    StartRoutine(AnnounceScene());
}

void Base::OnFrame() {
    if (!_keepAppAlive && WasEscapeReleased()) World::Current().RequestQuit();
}

Routine Base::AnnounceScene() {
    // Leaves the other components their first frame, in which they may subscribe, before the
    // announcement goes out.
    co_await NextFrame();
    Messages::Raise(SceneChangedMessage{});
    Messages::Subscribe<ObbDownloadingMessage>(this, &Base::HandleObbDownloading);
}

void Base::HandleObbDownloading(const ObbDownloadingMessage& message) {
    // The two flags are opposites and must change together: during a download the first stops
    // OnFrame from quitting, and the second stops the platform's back key from leaving.
    _keepAppAlive = message.IsDownloading;
    Platform::Current().doesBackKeyLeaveApplication = !message.IsDownloading;
}

void Bootstrap::OnCreated() {
    CanvasTuner::Reset();
    Platform::Current().doesBackKeyLeaveApplication = true;
    // Set before CreateSingletons, so that a service can already find the battle root while it is
    // being created. SceneLoader clears it again once the fade is over.
    _instance = this;
    Graphics::Get().SetLodBias(BattleLodBias);
    // These two are only there for rays to hit.
    Physics::SetCollidingLayers(LayerManager::LayerSelector, 0);
    Physics::SetCollidingLayers(LayerManager::LayerWater, 0);
    // Takes a mask, not an index. Soft buildings have a bit of their own and are not included.
    Navigation::SetSolidLayers(LayerManager::LayerBuildingsMask);
    CreateSingletons();
}

void Bootstrap::OnFirstFrame() {
    // The scene lives on behind the fade after this message, and Escape must not quit during that
    // time. The flag is never cleared, because this root goes with its scene.
    Messages::Subscribe<SceneChangingMessage>(this, [this] { _isLeaving = true; });
    StartRoutine(AnnounceScene());
}

void Bootstrap::OnFrame() {
    // The desktop overlay answers Escape with a question instead, and goes once that is answered.
    if (WasEscapeReleased() && !_isLeaving && !FindInScenes<DesktopOverlayViewModel>()) {
        World::Current().RequestQuit();
    }
}

Routine Bootstrap::AnnounceScene() {
    co_await NextFrame();
    // Done before the message is raised, so that its handlers find the terrain already tuned.
    TerrainUtils::TuneTerrain(FidelityFor(Graphics::Get().DeviceName()));
    Messages::Raise(SceneChangedMessage{});
}

} // namespace Zelkova
