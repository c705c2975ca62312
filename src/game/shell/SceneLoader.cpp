#include "game/shell/SceneLoader.h"

#include "engine/core/Log.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/events/EventSystem.h"
#include "game/battle/units/Unit.h"
#include "game/input/VehicleInput.h"
#include "game/net/NetworkManager.h"
#include "game/scenario/ScenarioState.h"
#include "game/scenario/spawning/Deployment.h"
#include "game/shell/Messages.h"
#include "game/shell/SceneRoots.h"
#include "game/shell/terrain/TerrainShadow.h"
#include "game/shell/utilities/Yielders.h"

namespace Zelkova {

using namespace engine;

namespace {

constexpr float FadeSeconds = 0.3f;
constexpr float PauseBeforeLoadSeconds = 1.0f;
/// Frees the battle's assets on the way home.
constexpr const char* UnloaderScene = "ScenarioUnloader";

void ForgetSceneState() {
    MessageRouter* const router = Services::Find<MessageRouter>();
    Services::Reset();
    if (router) router->Reset();
    Unit::Reset();
    Bootstrap::Reset();
    ScenarioState::Reset();
    VehicleInput::Reset();
    DeploymentPosition::Reset();
    TerrainShadow::Reset();
}

/// The old scene's buttons are still there behind the fade, where a stray click would work them.
Routine StopPointerEvents() {
    // The click that began the transition is still being delivered.
    co_await NextFrame();
    if (EventSystem* const events = EventSystem::Current()) events->SetEnabled(false);
}

} // namespace

void SceneLoader::TransitionToScene(const std::string& sceneName, bool isScenario) {
    if (std::exchange(_isTransitioning, true)) return;
    Log::Info("SceneLoader: TransitionToScene {}", sceneName);
    if (!isScenario && ScenarioState::IsMultiplayer()) {
        NetworkManager::Instance().DisconnectLater(FadeSeconds);
    }
    StartRoutine(StopPointerEvents());
    StartRoutine(Transition(sceneName, isScenario));
}

void SceneLoader::OnCreated() {
    Services::Register(this);
    IsReadyToActivate = false;
}

void SceneLoader::OnDestroyed() {
    // The old battle ran on after the first reset, and a late shell may have left its mark.
    if (_isTransitioning) ScenarioState::Reset();
}

Routine SceneLoader::Transition(std::string sceneName, bool isScenario) {
    Messages::Raise(SceneChangingMessage{this, sceneName, isScenario});
    Messages::Raise(FadeScreenMessage{FadeScreenMessage::Fade::In});
    co_await Yielders::WaitSeconds(FadeSeconds);
    ForgetSceneState();

    if (isScenario) {
        co_await LoadScenario(sceneName);
    } else {
        co_await Yielders::WaitSeconds(PauseBeforeLoadSeconds);
        Scenes::Load(sceneName == HomeScene ? UnloaderScene : sceneName);
    }
}

Routine SceneLoader::LoadScenario(std::string sceneName) {
    const std::shared_ptr<SceneLoad> load = Scenes::Load(sceneName);
    load->SetHeld(true);
    co_await Until([&] { return load->Progress() >= SceneLoad::HeldProgress; });
    IsReadyToActivate = true;
    co_await Until([] { return AllowSceneActivation; });
    load->SetHeld(false);
    // Otherwise the player would be left behind the fade, in a scene without services.
    if (load->HasFailed()) Scenes::Load(UnloaderScene);
}

} // namespace Zelkova
