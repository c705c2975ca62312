/*
 * Answers each query straight from the engine's input by axis or button name, keeps nothing
 * between frames, and uses its own frame step only to watch for Tab.
 */
#include "game/input/sources/DesktopInputSource.h"

#include "engine/device/Input.h"
#include "engine/scene/Services.h"
#include "game/screens/battle/UnitOrdersViewModel.h"

namespace Zelkova {

using namespace engine;

float DesktopInputSource::Steering() const {
    return Input::AxisValue("Horizontal");
}

float DesktopInputSource::Throttle() const {
    return Input::AxisValue("Vertical");
}

bool DesktopInputSource::IsBinocularButtonDownThisFrame() const {
    return Input::Button("Binoculars").wentDown;
}

bool DesktopInputSource::IsBinocularButtonDown() const {
    return Input::Button("Binoculars").isHeld;
}

bool DesktopInputSource::IsMainActionButtonDownThisFrame() const {
    return Input::Button("Submit").wentDown;
}

bool DesktopInputSource::IsMainActionButtonUpThisFrame() const {
    return Input::Button("Submit").wentUp;
}

bool DesktopInputSource::IsMainActionButtonDown() const {
    return Input::Button("Submit").isHeld;
}

void DesktopInputSource::OnFrame() {
    // Only the frame of the press counts, so holding Tab presents the orders once.
    if (!Input::State(Key::Tab).wentDown) return;
    // While no order menu is to be found, the key does nothing.
    if (auto* const orders = Services::Find<UnitOrdersViewModel>()) orders->Present(nullptr);
}

} // namespace Zelkova
