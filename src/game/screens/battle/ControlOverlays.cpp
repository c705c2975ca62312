#include "game/screens/battle/ControlOverlays.h"

#include "engine/device/Input.h"
#include "engine/scene/reflection/TypeBuilder.h"
#include "game/battle/Common.h"
#include "game/input/Reticle.h"
#include "game/scenario/ScenarioState.h"
#include "game/shell/Messages.h"

namespace Zelkova {

using namespace engine;

namespace {

constexpr float PerformancePanelDistance = 10.0f;

} // namespace

void ControlOverlay::Describe(TypeBuilder<ControlOverlay>& type) {
    type.Extends<ViewModel>()
        .Property("AreBinocularsActive", &ControlOverlay::AreBinocularsActive,
                  &ControlOverlay::SetBinocularsActive)
        .Property("IsShowingConfirmQuit", &ControlOverlay::IsShowingConfirmQuit,
                  &ControlOverlay::SetShowingConfirmQuit);
}

void ControlOverlay::SetShowingConfirmQuit(bool isShowing) {
    Announce("IsShowingConfirmQuit", _isShowingConfirmQuit, isShowing);
}

void ControlOverlay::ConfirmQuit() {
    ReturnToBase();
    TransitionOut();
}

void ControlOverlay::OnFirstFrame() {
    BattlePanel::OnFirstFrame();
    Messages::Subscribe<BinocularsActiveMessage>(
        this, [this](const BinocularsActiveMessage& message) { ShowBinoculars(message.IsActive); });
}

void ControlOverlay::ShowBinoculars(bool areActive) {
    Announce("AreBinocularsActive", _areBinocularsActive, areActive);
}

void DesktopOverlayViewModel::OnFirstFrame() {
    ControlOverlay::OnFirstFrame();
    Messages::Subscribe<ScenarioEndedMessage>(this, [this] { ShowBinoculars(false); });
}

void DesktopOverlayViewModel::OnFrame() {
    if (Input::State(Key::Escape).wentUp) SetShowingConfirmQuit(!IsShowingConfirmQuit());
    if (IsShowingConfirmQuit() && Input::State(Key::Y).wentUp) ConfirmQuit();
}

void MobileControlsViewModel::Describe(TypeBuilder<MobileControlsViewModel>& type) {
    using Self = MobileControlsViewModel;
    type.Extends<ControlOverlay>()
        .Property("IsReticleOnTarget", &Self::_isReticleOnTarget)
        .Property("IsReticleOnFriendly", &Self::_isReticleOnFriendly)
        .Property("IsReticleNeutral", &Self::_isReticleNeutral)
        .Property("IsPickingOrder", &Self::_isPickingOrder)
        .Method("ToggleBinoculars", &Self::ToggleBinoculars)
        .Method("CenterTurret", &Self::CenterTurret)
        .Method("SelectOnReticle", &Self::SelectOnReticle)
        .Method("Quit", &Self::Quit)
        .Method("ConfirmQuit", &Self::ConfirmQuit)
        .Method("CancelQuit", &Self::CancelQuit);
}

void MobileControlsViewModel::SetBinocularsActive(bool areActive) {
    Messages::Raise(BinocularsActiveMessage{.IsActive = areActive});
    ShowBinoculars(areActive);
}

void MobileControlsViewModel::CenterTurret() {
    Messages::Raise(CenterTurretMessage{});
}

void MobileControlsViewModel::OnFirstFrame() {
    ControlOverlay::OnFirstFrame();
    ShowDisposition(OverObjectDisposition::Neutral);
    Messages::Subscribe<ScenarioEndedMessage>(this, [this] { TransitionOut(); });
    Messages::Subscribe<PickForOrderMessage>(this, [this](const PickForOrderMessage& message) {
        Announce("IsPickingOrder", _isPickingOrder, message.IsActive);
    });
}

void MobileControlsViewModel::OnFrame() {
    if (const auto* const reticle = Services::Find<Reticle>()) {
        ShowDisposition(reticle->OverDisposition());
    }
}

void MobileControlsViewModel::ShowDisposition(OverObjectDisposition disposition) {
    const bool isEnemy = disposition == OverObjectDisposition::Enemy;
    const bool isFriend = disposition == OverObjectDisposition::Friendly;
    // The new flag goes up before the old one comes down, so one of them is always set.
    for (const bool value : {true, false}) {
        const auto update = [&](std::string_view name, bool& flag, bool wanted) {
            if (wanted == value && flag != value) Announce(name, flag, value);
        };
        update("IsReticleOnTarget", _isReticleOnTarget, isEnemy);
        update("IsReticleOnFriendly", _isReticleOnFriendly, isFriend);
        update("IsReticleNeutral", _isReticleNeutral, !isEnemy && !isFriend);
    }
}

void PerformanceViewModel::Describe(TypeBuilder<PerformanceViewModel>& type) {
    type.Extends<ViewModel>().Method("Dismiss", &PerformanceViewModel::Dismiss);
}

void PerformanceViewModel::OnFirstFrame() {
    BattlePanel::OnFirstFrame();
    Services::Register(this);
    Hide();
}

void PerformanceViewModel::OnFrame() {
    if (const SceneObject* const camera = MainCameraObject()) {
        PlacePanel(Object(), *camera, camera->Forward() * PerformancePanelDistance);
    }
}

} // namespace Zelkova
