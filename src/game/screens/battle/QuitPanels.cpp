/*
 * Offers the ways out of a battle: a question in the headset that times out, a button that wants a
 * second press, and a panel that arrives some seconds after the player's death. Each way home goes
 * through ReturnToBase, while a restart asks the SceneLoader for the scene that BattleScene names.
 */
#include "game/screens/battle/QuitPanels.h"

#include "engine/scene/Scenes.h"
#include "engine/scene/reflection/TypeBuilder.h"
#include "game/battle/Common.h"
#include "game/scenario/ScenarioState.h"
#include "game/shell/Messages.h"
#include "game/shell/SceneLoader.h"
#include "game/velagui/VelaApplication.h"

namespace Zelkova {

using namespace engine;

namespace {

constexpr float PanelDistance = 8.0f;
constexpr float AnswerSeconds = 4.0f;
constexpr float MourningSeconds = 6.0f;

/// The scene that starts the current battle. A user-made one has no scene of its own to load.
std::string BattleScene() {
    const auto* const match = Services::Find<ScenarioState>();
    // The loader scene is chosen only if there is a ScenarioState and it has no current scenario.
    // Without a ScenarioState the active scene is simply loaded again.
    return match && !match->CurrentScenario() ? "ScenarioLoader" : Scenes::Active().Name();
}

} // namespace

void VrQuitViewModel::Describe(TypeBuilder<VrQuitViewModel>& type) {
    type.Extends<ViewModel>()
        .Method("ConfirmQuit", &VrQuitViewModel::ConfirmQuit)
        .Method("CancelQuit", &VrQuitViewModel::CancelQuit);
}

void VrQuitViewModel::Show() {
    if (Object().IsActiveSelf()) {
        TransitionOut();
        return;
    }
    const SceneObject* const camera = MainCameraObject();
    if (!camera || ClosingPanel::IsAnyUp()) return;
    // Comes after both refusals, so that a call that shows nothing does not send other panels
    // away.
    MakeWayForCalledPanel(*this);

    Object().SetActive(true);
    // The offset is taken once, at opening. OnFrame uses it again for as long as the panel is
    // visible.
    _cameraOffset = OffsetOfOpeningPanel(*camera, FlatForward(*camera), PanelDistance);
    PlacePanel(Object(), *camera, _cameraOffset);
    SetVisible(true);
    Transition();
    StartRoutine(LeaveUnanswered());
}

void VrQuitViewModel::ConfirmQuit() {
    ReturnToBase();
    TransitionOut();
}

void VrQuitViewModel::GiveWay() {
    if (Object().IsActiveSelf()) TransitionOut();
}

void VrQuitViewModel::OnCreated() {
    // Registering at creation lets Show be reached through Services before the first frame has
    // run.
    Services::Register(this);
}

void VrQuitViewModel::OnFirstFrame() {
    BattlePanel::OnFirstFrame();
    Hide();
}

void VrQuitViewModel::OnFrame() {
    const SceneObject* const camera = MainCameraObject();
    if (camera && IsVisible()) PlacePanel(Object(), *camera, _cameraOffset);
}

Routine VrQuitViewModel::LeaveUnanswered() {
    co_await Seconds(AnswerSeconds);
    TransitionOut();
}

void AbandonScenarioViewModel::Describe(TypeBuilder<AbandonScenarioViewModel>& type) {
    type.Extends<ViewModel>()
        .Property("IsConfirming", &AbandonScenarioViewModel::IsConfirming,
                  &AbandonScenarioViewModel::SetConfirming)
        .Method("Quit", &AbandonScenarioViewModel::Quit)
        .Method("Cancel", &AbandonScenarioViewModel::Cancel);
}

void AbandonScenarioViewModel::Quit() {
    // Once the match has ended its result stands, so there is nothing to warn of.
    const auto* const state = Services::Find<ScenarioState>();
    // Without a ScenarioState the match counts as still running, so two presses are needed.
    if (_isConfirming || (state && state->HasEnded())) {
        ReturnToBase();
    } else {
        SetConfirming(true);
    }
}

void DevicePlayerKilledViewModel::Describe(TypeBuilder<DevicePlayerKilledViewModel>& type) {
    type.Extends<ViewModel>()
        .Setting("vrHead", &DevicePlayerKilledViewModel::_vrHead)
        .Method("Restart", &DevicePlayerKilledViewModel::Restart)
        .Method("Exit", &DevicePlayerKilledViewModel::Exit);
}

void DevicePlayerKilledViewModel::Restart() {
    if (auto* const loader = Services::Find<SceneLoader>()) {
        loader->TransitionToScene(BattleScene(), true);
    }
}

void DevicePlayerKilledViewModel::OnFirstFrame() {
    ClosingPanel::OnFirstFrame();
    // The wait runs on the application and not on this panel, which is hidden while it lasts.
    Messages::Subscribe<DevicePlayerKilledMessage>(
        this, [this] { VelaApplication::Instance().StartApplicationRoutine(ShowLater()); });
    Messages::Subscribe<SceneChangingMessage>(this, [this] {
        if (IsActiveAndEnabled()) TransitionOut();
    });
    Hide();
}

Routine DevicePlayerKilledViewModel::ShowLater() {
    // The panel can be destroyed during the wait, since the routine does not belong to it. The
    // reference is tested before any member is touched.
    const Ref self(this);
    co_await Seconds(MourningSeconds);
    if (!self) co_return;
    // With neither a head nor a main camera the panel still comes in, but it is not placed first.
    if (const SceneObject* const head = _vrHead ? _vrHead.Get() : MainCameraObject()) {
        Arrive(*head, OffsetOfOpeningPanel(*head, head->Forward(), PanelDistance));
    }
    Transition();
}

} // namespace Zelkova
