/*
 * Runs the overlays of the flat screens and one panel held in front of the camera. ControlOverlay
 * keeps the state of the binoculars and of the quit question, and its subclasses feed it: the
 * desktop overlay polls keys each frame, while the touch overlay exposes methods for its buttons.
 * The desktop overlay also records the controls that have been used as bits in storage, and shows
 * its strip of keys only while a bit is missing and nothing else claims the view.
 */
#include "game/screens/battle/ControlOverlays.h"

#include "engine/device/Input.h"
#include "engine/scene/Services.h"
#include "engine/scene/reflection/TypeBuilder.h"
#include "engine/storage/Storage.h"
#include "game/battle/Common.h"
#include "game/input/Reticle.h"
#include "game/scenario/ScenarioState.h"
#include "game/screens/battle/Notices.h"
#include "game/screens/battle/UnitOrdersViewModel.h"
#include "game/shell/Messages.h"

namespace Zelkova {

using namespace engine;

namespace {

constexpr float PerformancePanelDistance = 10.0f;

/// One bit a control of the desktop's strip that the player has used, kept across battles.
constexpr std::string_view LearnedControlsKey = "LearnedControls";
/// By `DesktopOverlayViewModel::Control`.
constexpr std::array ToLearnPropertyNames{"IsDriveToLearn",  "IsEngageToLearn",
                                          "IsCentreToLearn", "IsBinocularsToLearn",
                                          "IsOrdersToLearn", "IsLeaveToLearn"};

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
    // The handler calls ShowBinoculars and not the virtual setter: the mobile override of that
    // setter raises this same message, so calling it here would go round in a circle.
    Messages::Subscribe<BinocularsActiveMessage>(
        this, [this](const BinocularsActiveMessage& message) { ShowBinoculars(message.IsActive); });
}

void ControlOverlay::ShowBinoculars(bool areActive) {
    Announce("AreBinocularsActive", _areBinocularsActive, areActive);
}

void DesktopOverlayViewModel::Describe(TypeBuilder<DesktopOverlayViewModel>& type) {
    using Self = DesktopOverlayViewModel;
    type.Extends<ControlOverlay>().Property("IsShowingKeys", &Self::IsShowingKeys);
    // The index serves as both the position of the name and the value of the enum, so the names
    // and Control must keep the same order and length. The getter captures its control by value
    // because it outlives the loop.
    for (std::size_t index = 0; index < ToLearnPropertyNames.size(); ++index) {
        const auto control = static_cast<Control>(index);
        type.Property(ToLearnPropertyNames[index],
                      [control](const Self& self) { return self.IsToLearn(control); });
    }
}

void DesktopOverlayViewModel::OnFirstFrame() {
    ControlOverlay::OnFirstFrame();
    _learned = static_cast<unsigned>(Storage::Plain().GetInt(LearnedControlsKey));
    Messages::Subscribe<ScenarioEndedMessage>(this, [this] {
        _isBattleOn = false;
        // The end of the scenario also lowers the binoculars on this overlay. The two handlers
        // below only take the strip of keys away.
        ShowBinoculars(false);
    });
    Messages::Subscribe<DevicePlayerKilledMessage>(this, [this] { _isBattleOn = false; });
    Messages::Subscribe<SceneChangingMessage>(this, [this] { _isBattleOn = false; });
    // Inactive panels are included because these spend much of the battle hidden. The search is
    // made once, so a panel created later would not make the strip stand aside.
    for (ViewModel* const panel :
         std::initializer_list<ViewModel*>{FindInScenes<UnitOrdersViewModel>(Inactive::Include),
                                           FindInScenes<TipViewModel>(Inactive::Include)}) {
        if (panel) _panelsToStandAsideFor.emplace_back(panel);
    }
    Messages::Subscribe<CenterTurretMessage>(this, [this] { Learn(Control::Centre); });
}

void DesktopOverlayViewModel::OnFrame() {
    if (Input::State(Key::Escape).wentUp) {
        // Escape toggles the question, but while a closing panel is up it can only take the
        // question down, never bring it up.
        SetShowingConfirmQuit(!IsShowingConfirmQuit() && !ClosingPanel::IsAnyUp());
        if (IsShowingConfirmQuit()) MakeWayForCalledPanel(*this);
    }
    if (IsShowingConfirmQuit() && Input::State(Key::Y).wentUp) ConfirmQuit();
    LearnFromInput();
    // Compared after the input has been learned from, so the strip goes in the same frame in which
    // its last control is used. Only a change is announced.
    if (WouldShowKeys() != _isShowingKeys) {
        Announce("IsShowingKeys", _isShowingKeys, !_isShowingKeys);
    }
}

void DesktopOverlayViewModel::LearnFromInput() {
    if (Input::AxisValue("Horizontal") != 0.0f || Input::AxisValue("Vertical") != 0.0f) {
        Learn(Control::Drive);
    }
    if (Input::Button("Submit").wentDown) Learn(Control::Engage);
    if (AreBinocularsActive()) Learn(Control::Binoculars);
    if (Input::State(Key::Tab).wentDown) Learn(Control::Orders);
    // Any release of Escape counts, including one that closes the question.
    if (Input::State(Key::Escape).wentUp) Learn(Control::Leave);
}

void DesktopOverlayViewModel::Learn(Control control) {
    // A control that is already known returns here, so holding a key down does not write to
    // storage every frame.
    if (!IsToLearn(control)) return;
    // Bits are only ever added. If Drive (bit 0) is known and Binoculars (bit 3) is learned, the
    // stored value goes from 1 to 1 | 8 = 9.
    _learned |= Bit(control);
    Storage::Plain().SetInt(LearnedControlsKey, static_cast<int>(_learned));
    RaisePropertyChanged(ToLearnPropertyNames[static_cast<std::size_t>(control)], false);
}

bool DesktopOverlayViewModel::WouldShowKeys() const {
    const bool isPanelUp = std::ranges::any_of(_panelsToStandAsideFor, [](const auto& panel) {
        return panel && panel->Object().IsActiveInHierarchy();
    });
    // Six names give (1 << 6) - 1 = 63, the value with every control learned. The test is for
    // equality, so a stray higher bit in storage would keep the strip wanted for good.
    const bool isAnyToLearn = _learned != (1u << ToLearnPropertyNames.size()) - 1;
    return _isBattleOn && isAnyToLearn && !IsShowingConfirmQuit() && !AreBinocularsActive() &&
           !isPanelUp;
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
    // The message tells the rest of the game. The overlay's own state is set directly as well, so
    // it does not depend on the message coming back.
    Messages::Raise(BinocularsActiveMessage{.IsActive = areActive});
    ShowBinoculars(areActive);
}

void MobileControlsViewModel::CenterTurret() {
    Messages::Raise(CenterTurretMessage{});
}

void MobileControlsViewModel::OnFirstFrame() {
    ControlOverlay::OnFirstFrame();
    // All three reticle flags start false, so this raises the neutral one before any reticle has
    // been read.
    ShowDisposition(OverObjectDisposition::Neutral);
    Messages::Subscribe<ScenarioEndedMessage>(this, [this] { TransitionOut(); });
    Messages::Subscribe<PickForOrderMessage>(this, [this](const PickForOrderMessage& message) {
        Announce("IsPickingOrder", _isPickingOrder, message.IsActive);
    });
}

void MobileControlsViewModel::OnFrame() {
    // Without a reticle the last disposition stays on show.
    if (const auto* const reticle = Services::Find<Reticle>()) {
        ShowDisposition(reticle->OverDisposition());
    }
}

void MobileControlsViewModel::ShowDisposition(OverObjectDisposition disposition) {
    const bool isEnemy = disposition == OverObjectDisposition::Enemy;
    const bool isFriend = disposition == OverObjectDisposition::Friendly;
    // The new flag goes up before the old one comes down, so one of them is always set.
    for (const bool value : {true, false}) {
        // Each pass touches only the flags that are due to take its value and do not have it yet.
        // Going from neutral to enemy, the first pass sets IsReticleOnTarget and the second clears
        // IsReticleNeutral; if nothing has changed, neither pass announces anything, which matters
        // as this runs every frame.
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
        // Placed anew each frame, so the panel follows the camera's turns as well as its movement.
        PlacePanel(Object(), *camera, camera->Forward() * PerformancePanelDistance);
    }
}

} // namespace Zelkova
