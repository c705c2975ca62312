/*
 * Turns mouse, touch and VR controller input into interface events. Each call of ProcessFrame
 * picks one PointerModule and lets it run: it serves the selected object, casts the pointer, then
 * handles press, drag and scroll in that order. These steps share `_pointer`, which carries the
 * hit and the press and drag targets from step to step and across frames, so each relies on those
 * before it. The selection lives in the EventSystem, and modules change it through Select.
 */
#include "engine/ui/events/EventSystem.h"

#include "engine/device/Input.h"
#include "engine/scene/reflection/TypeBuilder.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/events/Raycaster.h"
#include "engine/ui/events/VrPointer.h"

namespace engine {
namespace {

using UiEvents::FindReceiver;
using UiEvents::Send;
using UiEvents::SendUpward;

constexpr float DoubleClickSeconds = 0.3f;
constexpr float DragThresholdPixels = 10.0f;
/// How far along the controller's ray its position on the screen is taken.
constexpr float PointerDepth = 10.0f;
/// A touch or a push this far from the pad's middle, of the 0.5 to its edge, is a resting thumb.
constexpr float PadDeadZone = 0.15f;
/// Wheel notches a second with the thumb at the pad's far or near edge.
constexpr float PadNotchesPerSecond = 8.0f;

/// The touchpad or stick as a wheel: the far half scrolls as the wheel turned away does.
Vec2 PadNotches(const std::optional<Vec2>& touch) {
    if (!touch) return {};
    const float push = 2.0f * (0.5f - touch->y);
    if (std::abs(push) <= PadDeadZone) return {};
    // Rescaled so that speed grows from zero at the rim of the dead zone instead of jumping. A `y`
    // of 0.25 is a push of 0.5, of which 0.35 / 0.85 counts, about 3.3 notches a second.
    const float beyond = (std::abs(push) - PadDeadZone) / (1.0f - PadDeadZone);
    return {0.0f, std::copysign(beyond, push) * PadNotchesPerSecond * Time::Delta()};
}

// The system activated last is the current one; when it goes, the one before it takes over again.
std::vector<EventSystem*> activeSystems;

} // namespace

void EventSystem::Describe(TypeBuilder<EventSystem>& type) {
    type.Setting("firstSelected", &EventSystem::_firstSelected);
}

EventSystem* EventSystem::Current() {
    return activeSystems.empty() ? nullptr : activeSystems.back();
}

bool EventSystem::IsPointerOverUi() const {
    return _activeModule && _activeModule->IsPointerOverUi();
}

PointerModule* EventSystem::ActiveModule() const {
    return _activeModule;
}

void EventSystem::Select(SceneObject* object) {
    if (_selected == object) return;
    UiEvent event;
    // The exchange stores the new selection before OnDeselect is sent, so a handler that asks for
    // the selection already sees it.
    Send(std::exchange(_selected, object).Get(), &DeselectHandler::OnDeselect, event);
    Send(_selected.Get(), &SelectHandler::OnSelect, event);
}

void EventSystem::ProcessFrame() {
    std::vector<PointerModule*> modules = FindAll<PointerModule>();
    std::erase_if(modules, [](const PointerModule* module) {
        return !module->IsEnabled() || !module->IsSupported();
    });
    // The first module that asks takes over. If none asks, the active one stays while it is
    // enabled and supported, and otherwise the first usable one replaces it.
    const auto willing = std::ranges::find_if(modules, &PointerModule::WantsToBeActive);
    if (willing != modules.end()) {
        SwitchTo(*willing);
    } else if (std::ranges::count(modules, _activeModule.Get()) == 0) {
        SwitchTo(modules.empty() ? nullptr : modules.front());
    }

    VrPointer::Publish({});
    if (_activeModule) _activeModule->Process();
}

void EventSystem::OnActivated() {
    UiSystem::Get();
    activeSystems.push_back(this);
}

void EventSystem::OnDeactivated() {
    SwitchTo(nullptr);
    std::erase(activeSystems, this);
}

void EventSystem::SwitchTo(PointerModule* module) {
    if (_activeModule == module) return;
    if (_activeModule) _activeModule->Deactivate();
    _activeModule = module;
    if (module) module->Activate();
}

void PointerModule::Activate() {
    _pointer = {};
    if (!Events().Selected()) Events().Select(Events().FirstSelected());
}

void PointerModule::Deactivate() {
    // Cleared before Release, so that a press cut short finds no object under the pointer and does
    // not end as a click.
    _pointer.hit = {};
    Release();
    Hover(nullptr);
    Events().Select(nullptr);
}

void PointerModule::ProcessSelection() {
    UiEvent event;
    Send(Events().Selected(), &UpdateSelectedHandler::OnUpdateSelected, event);
    // A selected object that uses up the update event does not get the submit as well.
    if (event.isUsed || !Input::Button("Submit").wentDown) return;
    Send(Events().Selected(), &SubmitHandler::OnSubmit, event);
}

void PointerModule::PointAt(Vec2 position, const std::optional<Ray>& ray) {
    _pointer.isUsed = false;
    // The exchange stores the new position and yields the old one: from (100, 50) to (104, 50) the
    // delta is (4, 0).
    _pointer.delta = position - std::exchange(_pointer.position, position);
    _pointer.scrollDelta = {};
    _pointer.ray = ray;
    _pointer.hit = Raycaster::CastAll(_pointer);
    Hover(_pointer.hit.object);
}

void PointerModule::Hover(SceneObject* target) {
    std::vector<Ref<SceneObject>> entered;
    for (; target; target = target->Parent()) {
        entered.emplace_back(target);
    }
    // Comparing the old and new chains of ancestors spares the shared ones. Going from one button
    // to another in the same panel, the first gets an exit and the second an enter, but the panel
    // gets neither.
    const auto left = std::exchange(_pointer.hovered, entered);
    const auto lacks = [](const auto& objects, SceneObject* object) {
        return std::ranges::count(objects, object, &Ref<SceneObject>::Get) == 0;
    };
    for (SceneObject* object : left) {
        if (lacks(entered, object)) Send(object, &PointerExitHandler::OnPointerExit, _pointer);
    }
    for (SceneObject* object : entered) {
        if (lacks(left, object)) Send(object, &PointerEnterHandler::OnPointerEnter, _pointer);
    }
}

// A held button let go and pressed again within one frame releases the old press first; a quick
// tap within one frame presses and then releases.
void PointerModule::ProcessPress(ButtonState button) {
    // When both fall in one frame, whether it is held now tells which came last.
    if (button.wentUp && button.isHeld) Release();
    if (button.wentDown) Press();
    if (button.wentUp && !button.isHeld) Release();
}

void PointerModule::Press() {
    const Ref<SceneObject> under = _pointer.hit.object;
    _pointer.isEligibleForClick = _pointer.usesDragThreshold = true;
    _pointer.isDragging = false;
    _pointer.delta = {};
    _pointer.pressPosition = _pointer.position;
    _pointer.pressHit = _pointer.hit;
    // A press away from the selected object drops the selection; selecting something new is not
    // done here.
    if (FindReceiver<SelectHandler>(under) != Events().Selected()) Events().Select(nullptr);

    SceneObject* target = SendUpward(under.Get(), &PointerDownHandler::OnPointerDown, _pointer);
    // Lets an object that handles only clicks become the press target, without which Release would
    // never send it one.
    if (!target) target = FindReceiver<PointerClickHandler>(under);
    // Presses on the same target less than 0.3 seconds after the one before count 1, 2, 3 and so
    // on. `lastPressTarget` is kept for this, as Release clears `pressTarget`.
    const bool repeats = target == _pointer.lastPressTarget &&
                         Time::Real() - _pointer.clickTime < DoubleClickSeconds;
    _pointer.clickCount = repeats ? _pointer.clickCount + 1 : 1;
    _pointer.clickTime = Time::Real();
    _pointer.pressTarget = _pointer.lastPressTarget = target;

    _pointer.dragTarget = FindReceiver<DragHandler>(under);
    Send(_pointer.dragTarget.Get(), &PotentialDragHandler::OnPotentialDrag, _pointer);
}

void PointerModule::Release() {
    const Ref<SceneObject> under = _pointer.hit.object;
    const bool wasDragging = _pointer.isDragging && _pointer.dragTarget;
    Send(_pointer.pressTarget.Get(), &PointerUpHandler::OnPointerUp, _pointer);
    // A click needs the pointer to be still over the receiver that was pressed, and no drag that
    // took the press away. Only without a click can a drag end in a drop, which is sent before
    // OnEndDrag and while the drag state still stands.
    if (_pointer.isEligibleForClick && _pointer.pressTarget &&
        FindReceiver<PointerClickHandler>(under) == _pointer.pressTarget) {
        Send(_pointer.pressTarget.Get(), &PointerClickHandler::OnPointerClick, _pointer);
    } else if (wasDragging) {
        SendUpward(under.Get(), &DropHandler::OnDrop, _pointer);
    }
    if (wasDragging) Send(_pointer.dragTarget.Get(), &EndDragHandler::OnEndDrag, _pointer);

    _pointer.isEligibleForClick = _pointer.isDragging = false;
    _pointer.pressTarget = _pointer.dragTarget = nullptr;
}

void PointerModule::ProcessDrag(std::optional<Vec2> travel) {
    // A given `travel` keeps the drag going even when the screen position stands still.
    if (!_pointer.dragTarget || (!travel && _pointer.delta == Vec2())) return;
    if (!_pointer.isDragging) {
        // Pressed at (100, 100), a pointer at (106, 108) has gone 10 pixels and starts the drag;
        // at (106, 107) it has not. Once begun, the drag goes on even if the pointer returns.
        const float distance = Length(travel.value_or(_pointer.position - _pointer.pressPosition));
        if (_pointer.usesDragThreshold && distance < DragThresholdPixels) return;
        _pointer.isDragging = true;
        Send(_pointer.dragTarget.Get(), &BeginDragHandler::OnBeginDrag, _pointer);
    }
    // Dragging a list by one of its buttons must not press that button.
    if (_pointer.pressTarget != _pointer.dragTarget) {
        Send(_pointer.pressTarget.Get(), &PointerUpHandler::OnPointerUp, _pointer);
        _pointer.isEligibleForClick = false;
        _pointer.pressTarget = nullptr;
    }
    Send(_pointer.dragTarget.Get(), &DragHandler::OnDrag, _pointer);
}

void PointerModule::ProcessScroll(Vec2 notches) {
    if (notches == Vec2()) return;
    _pointer.scrollDelta = notches;
    SendUpward(_pointer.hit.object.Get(), &ScrollHandler::OnScroll, _pointer);
}

bool MouseModule::WantsToBeActive() const {
    // When the last finger lifts this turns false, but ProcessFrame keeps the module unless
    // another asks, so the release is still processed.
    return Input::IsMousePresent() ? Input::IsCursorVisible() : !Input::Touches().empty();
}

void MouseModule::Process() {
    _finger.BeginFrame();
    _finger.Set(!Input::Touches().empty());
    // Keeps the last position once the touches are gone, as the release has to be cast where the
    // finger was.
    if (_finger.isHeld) _fingerPosition = Input::Touches().front().position;

    const bool hasMouse = Input::IsMousePresent();
    ProcessSelection();
    PointAt(hasMouse ? Input::MousePosition() : _fingerPosition);
    ProcessPress(hasMouse ? Input::State(Key::MouseLeft) : _finger);
    ProcessDrag();
    ProcessScroll(Input::WheelDelta());
}

bool VrPointerModule::IsSupported() const {
    return Input::Controller().isConnected && VrPointer::Current() && Camera::Main();
}

void VrPointerModule::Process() {
    // The pointer and the camera are used unchecked, relying on the IsSupported test that
    // ProcessFrame makes before it runs a module.
    const Ray ray = VrPointer::Current()->Aim();
    ProcessSelection();
    // Projecting a point on the ray gives a position in screen terms, so deltas and the drag
    // threshold work as they do for the mouse.
    PointAt(Camera::Main()->WorldToScreen(ray.At(PointerDepth)), ray);
    ProcessPress(Input::Controller().click);
    ProcessDrag();
    ProcessScroll(PadNotches(Input::Controller().touch));
}

} // namespace engine
