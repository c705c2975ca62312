/*
 * Keeps the controller's pointer with its reticle, and the text of an on-screen keyboard.
 * Raycasting publishes its hit into state shared by the whole file, and the pointer's frame step
 * reads it back to place the reticle. The keyboard passes its edits through one setter that tells
 * the delegate.
 */
#include "engine/ui/events/VrPointer.h"

#include "engine/core/Text.h"
#include "engine/device/Input.h"
#include "engine/scene/reflection/TypeBuilder.h"
#include "engine/ui/events/Raycaster.h"

namespace engine {
namespace {

Ref<VrPointer> current;
UiHit currentHit;

} // namespace

void VrPointer::Describe(TypeBuilder<VrPointer>& type) {
    type.Setting("reticle", &VrPointer::_reticle)
        .Setting("restingDistance", &VrPointer::_restingDistance)
        .Setting("reticleScalePerMetre", &VrPointer::_reticleScalePerMetre);
}

VrPointer* VrPointer::Current() {
    return current;
}

const UiHit& VrPointer::CurrentHit() {
    return currentHit;
}

void VrPointer::Publish(const UiHit& hit) {
    currentHit = hit;
}

Ray VrPointer::Aim() {
    // While the controller is disconnected the object stays where it is, and the ray comes from
    // that pose.
    if (const ControllerState& controller = Input::Controller(); controller.isConnected) {
        Object().SetLocalPosition(controller.pose.position);
        Object().SetLocalRotation(controller.pose.rotation);
    }
    return {Object().Position(), Object().Forward()};
}

void VrPointer::OnActivated() {
    current = this;
}

void VrPointer::OnDeactivated() {
    // If another pointer was activated in the meantime, it remains the current one.
    if (current == this) current = nullptr;
}

void VrPointer::OnFrame() {
    // Aiming comes first because it also moves the object, which must happen without a reticle
    // too.
    const Ray ray = Aim();
    if (!_reticle) return;
    const float distance =
        currentHit.object ? Distance(ray.origin, currentHit.point) : _restingDistance;
    _reticle->SetPose(ray.At(distance), Object().Rotation());
    // Scaling with distance keeps the apparent size constant: at 0.01 per metre, a hit 3 m away
    // gives a scale of 0.03.
    _reticle->SetLocalScale(Vec3(distance * _reticleScalePerMetre));
}

void VrKeyboard::Describe(TypeBuilder<VrKeyboard>& type) {
    type.Setting("delegate", &VrKeyboard::_delegate)
        .Method("Append", &VrKeyboard::Append)
        .Method("Erase", &VrKeyboard::Erase)
        .Method("Enter", &VrKeyboard::Enter);
}

void VrKeyboard::Append(const std::string& characters) {
    SetText(_text + characters);
}

void VrKeyboard::Erase() {
    // On empty text the length stays at 0, and the delegate still hears an update.
    SetText(Text::Left(_text, std::max(Text::Length(_text) - 1, 0)));
}

void VrKeyboard::Enter() {
    if (_delegate) _delegate->OnKeyboardEnterPressed(_text);
}

void VrKeyboard::OnActivated() {
    // Each showing starts empty; the delegate hears of the show, not of a text update.
    _text.clear();
    if (_delegate) _delegate->OnKeyboardShow();
}

void VrKeyboard::OnDeactivated() {
    if (_delegate) _delegate->OnKeyboardHide();
}

void VrKeyboard::SetText(std::string text) {
    _text = std::move(text);
    if (_delegate) _delegate->OnKeyboardUpdate(_text);
}

} // namespace engine
