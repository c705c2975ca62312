/*
 * Reads the buttons afresh when asked, but works out throttle and steering once per OnFrame and
 * keeps them for the getters.
 */
#include "game/input/sources/DaydreamInputSource.h"

#include "engine/device/Input.h"
#include "engine/scene/Services.h"
#include "game/input/sources/InputUtility.h"
#include "game/screens/battle/QuitPanels.h"

namespace Zelkova {

using namespace engine;

namespace {

constexpr float DeadZone = 0.25f;
constexpr Vec2 PadCenter{0.5f};

} // namespace

bool DaydreamInputSource::IsMainActionButtonDownThisFrame() const {
    return Input::Controller().click.wentDown;
}

bool DaydreamInputSource::IsMainActionButtonUpThisFrame() const {
    return Input::Controller().click.wentUp;
}

bool DaydreamInputSource::IsMainActionButtonDown() const {
    return Input::Controller().click.isHeld;
}

bool DaydreamInputSource::IsConnected() const {
    return Input::Controller().isConnected;
}

void DaydreamInputSource::OnFrame() {
    const ControllerState& controller = Input::Controller();
    // No touch counts as the centre, and 0..1 on the pad becomes -1..1.
    const Vec2 deflection = (controller.touch.value_or(PadCenter) - PadCenter) * 2.0f;
    // The dead zone acts on each axis alone: a touch at (0.6, 0.1) is a deflection of (0.2, -0.8),
    // which gives no steering and a throttle of (0.8 - 0.25) / 0.75, about 0.73.
    _throttle = InputUtility::AdjustForDeadZone(-deflection.y, DeadZone);
    _steering = InputUtility::AdjustForDeadZone(deflection.x, DeadZone);

    if (!controller.app.wentDown) return;
    auto* const quitPanel = Services::Find<VrQuitViewModel>();
    if (quitPanel && !quitPanel->Object().IsActiveSelf()) quitPanel->Show();
}

} // namespace Zelkova
