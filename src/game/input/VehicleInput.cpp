/*
 * Reads the selected input source once a frame, keeps its driving values for others to ask for,
 * and turns button presses into messages. A main press goes to the waiting order if there is one,
 * and otherwise to a routine that times it to tell short from long. HandlePickForOrder sets or
 * clears that waiting order. Binoculars have a routine of their own, which reports the press and
 * later the release.
 */
#include "game/input/VehicleInput.h"

#include "engine/scene/Time.h"
#include "engine/ui/events/EventSystem.h"
#include "game/input/InputSourceSelector.h"
#include "game/input/Reticle.h"
#include "game/shell/Messages.h"

namespace Zelkova {

using namespace engine;

namespace {

constexpr float CenterTurretHoldSeconds = 1.0f;

bool IsPointerOverUi() {
    const EventSystem* const events = EventSystem::Current();
    return events && events->IsPointerOverUi();
}

void SelectOnReticle() {
    const auto* const reticle = Services::Find<Reticle>();
    if (!reticle) return;
    Messages::Raise(SelectedMessage{.SelectedPos = reticle->AimPosition(),
                                    .SelectedObject = reticle->OverObject(),
                                    .Disposition = reticle->OverDisposition()});
}

} // namespace

VehicleInput& VehicleInput::Instance() {
    if (!_instance) _instance = &SceneObject::Create("VehicleInput").Add<VehicleInput>();
    return *_instance;
}

void VehicleInput::OnFirstFrame() {
    _inputSourceSelector = Services::Find<InputSourceSelector>();
    Messages::Subscribe<PickForOrderMessage>(this, &VehicleInput::HandlePickForOrder);
}

void VehicleInput::OnFrame() {
    const IInputSource* const source = Source();
    if (!source) return;

    _throttle = source->Throttle();
    _steering = source->Steering();
    if (source->IsMainActionButtonDownThisFrame() && !IsPointerOverUi()) HandleMainAction();
    if (source->IsBinocularButtonDownThisFrame()) StartRoutine(HandleBinocularsActive());
}

const IInputSource* VehicleInput::Source() const {
    return _inputSourceSelector ? _inputSourceSelector->SelectedInputSource() : nullptr;
}

void VehicleInput::HandlePickForOrder(const PickForOrderMessage& message) {
    _pickingOrder = message.IsActive ? std::optional(message.Order) : std::nullopt;
    _pickOrderHandler = message.IsActive ? message.PickHandler : nullptr;
}

void VehicleInput::HandleMainAction() {
    if (_pickingOrder) {
        PickOrderPoint();
    } else if (!_selectCommandRoutine.IsRunning()) {
        _selectCommandRoutine = StartRoutine(HandlePotentialSelectCommand());
    }
}

void VehicleInput::PickOrderPoint() {
    const auto* const reticle = Services::Find<Reticle>();
    if (!reticle) return;
    _pickingOrder.reset();
    // Moved out before the call, so that a handler that leads to a change of `_pickOrderHandler`
    // does not replace the function while it runs.
    if (const auto handler = std::exchange(_pickOrderHandler, nullptr)) {
        handler(reticle->AimPosition());
    }
    Messages::Raise(PickForOrderMessage{});
}

Routine VehicleInput::HandlePotentialSelectCommand() {
    for (float elapsed = 0.0f; elapsed < CenterTurretHoldSeconds;) {
        // The release decides, so the selection uses the aim of that moment, not of the press. Let
        // go after 0.4 s, it selects; held for the full second, the loop ends, the turret is
        // centred and the later release does nothing. A lost source counts as a release.
        if (!Source() || !Source()->IsMainActionButtonDown()) {
            SelectOnReticle();
            co_return;
        }
        elapsed += Time::Delta();
        co_await NextFrame();
    }
    Messages::Raise(CenterTurretMessage{});
}

Routine VehicleInput::HandleBinocularsActive() {
    Messages::Raise(BinocularsActiveMessage{.IsActive = true});
    co_await NextFrame();
    // Losing the source also ends the wait, so the closing message still goes out.
    co_await While([&] { return Source() && Source()->IsBinocularButtonDown(); });
    Messages::Raise(BinocularsActiveMessage{.IsActive = false});
}

} // namespace Zelkova
