/*
 * Shows tips that arrive as messages. A ShowTipMessage fixes the panel's offset from the camera,
 * activates the object and starts the routine that brings the content child in, waits, and closes.
 * Being dismissed, giving way and running out of time all end in the same closing routine.
 */
#include "game/screens/battle/Notices.h"

#include "engine/render/components/Camera.h"
#include "engine/scene/reflection/TypeBuilder.h"
#include "game/battle/Common.h"
#include "game/input/PointerModules.h"
#include "game/shell/Messages.h"
#include "game/shell/TipsManager.h"

namespace Zelkova {

using namespace engine;

namespace {

constexpr Vec2 TipViewportPoint{0.5f, 0.65f};
constexpr float TipDistance = 16.0f;
constexpr float TipSeconds = 10.0f;

} // namespace

void TipViewModel::Describe(TypeBuilder<TipViewModel>& type) {
    type.Extends<ViewModel>()
        .Setting("content", &TipViewModel::_content)
        .Property("TipText", &TipViewModel::TipText, &TipViewModel::SetTipText)
        .Method("Dismiss", &TipViewModel::Dismiss);
}

void TipViewModel::Dismiss() {
    if (auto* const tips = Services::Find<TipsManager>()) tips->AcknowledgeTip();
    StartRoutine(Close());
}

void TipViewModel::GiveWay() {
    if (Object().IsActiveSelf()) StartRoutine(Close());
}

void TipViewModel::OnFirstFrame() {
    BattlePanel::OnFirstFrame();
    Messages::Subscribe<ShowTipMessage>(this, &TipViewModel::HandleShowTip);
    Hide();
}

void TipViewModel::OnFrame() {
    const SceneObject* const camera = MainCameraObject();
    // The offset is zero until a first tip has been accepted, so the panel is not placed before
    // then.
    if (camera && !IsZero(_cameraOffset)) PlacePanel(Object(), *camera, _cameraOffset);
    // The order menu and the question whether to leave open over the place of the tip, which
    // waits unseen until they have gone.
    SetVisible(!IsCalledPanelUp());
}

void TipViewModel::HandleShowTip(const ShowTipMessage& message) {
    const Camera* const camera = Camera::Main();
    if (!camera || ClosingPanel::IsAnyUp()) return;
    // The direction is taken once, when the tip arrives. A later turn of the camera leaves the
    // offset as it is.
    _cameraOffset = camera->ViewportPointToRay(TipViewportPoint).direction * TipDistance;
    Object().SetActive(true);
    SetTipText(message.TipText);
    RaycastManager::AttachRaycaster(Object());
    StartRoutine(Present());
}

Routine TipViewModel::Present() {
    co_await NextFrame();
    _content->Transition();
    co_await Seconds(TipSeconds);
    co_await Close();
}

Routine TipViewModel::Close() {
    _content->TransitionOut();
    // The content's object going inactive is the sign that its way out is over. Only then does the
    // panel around it leave.
    co_await While([&] { return _content->Object().IsActiveSelf(); });
    TransitionOut();
}

} // namespace Zelkova
