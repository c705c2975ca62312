/*
 * Switches the children of a scene object, or an object itself, by platform, pointer support,
 * elapsed time or a held button. Each rule runs as a routine, begun on the first frame or, for the
 * delay, at each activation. The two pointer components poll the selected input source about once
 * a second and give their children opposite states, so a change of device shows with a lag.
 */
#include "game/input/Activators.h"

#include "engine/device/Input.h"
#include "engine/scene/Services.h"
#include "engine/scene/reflection/TypeBuilder.h"
#include "game/input/InputSourceSelector.h"
#include "game/shell/SceneRoots.h"

#include <ranges>

namespace Zelkova {

using namespace engine;

namespace {

constexpr float WatchSeconds = 1.0f;

void SetChildrenActive(const SceneObject& parent, bool areActive) {
    for (SceneObject* const child : parent.Children()) {
        child->SetActive(areActive);
    }
}

/// None while the scene has no input source.
std::optional<bool> IsPointerAvailable() {
    const auto* const selector = Services::Find<InputSourceSelector>();
    if (!selector || !selector->SelectedInputSource()) return std::nullopt;
    return selector->SelectedInputSource()->SupportsReticlePointer();
}

// The reference ends the loop once the object is gone, since the host may outlive it.
Routine MirrorAppButton(Ref<SceneObject> object) {
    while (object) {
        object->SetActive(Input::Controller().app.isHeld);
        co_await NextFrame();
    }
}

} // namespace

void ActivateChildrenOnPlatform::Describe(TypeBuilder<ActivateChildrenOnPlatform>& type) {
    type.Setting("_activePlatform", &ActivateChildrenOnPlatform::_activePlatform);
}

void ActivateChildrenOnPlatform::OnFirstFrame() {
    StartRoutine(Apply());
}

Routine ActivateChildrenOnPlatform::Apply() {
    co_await NextFrame();
    // With any other setting the children keep the state they already had.
    if (_activePlatform == CurrentPlatform) SetChildrenActive(Object(), true);
}

void ActivateChildrenWhenPointerAvailable::OnFirstFrame() {
    StartRoutine(Watch());
}

Routine ActivateChildrenWhenPointerAvailable::Watch() {
    for (;;) {
        // The answer is read before the wait of a frame and applied after it. Without an answer
        // the children stay as they are until the next round.
        const std::optional<bool> isAvailable = IsPointerAvailable();
        co_await NextFrame();
        if (isAvailable) SetChildrenActive(Object(), *isAvailable);
        co_await Seconds(WatchSeconds);
    }
}

void DeactivateChildrenWhenPointerAvailable::OnFirstFrame() {
    StartRoutine(Watch());
}

Routine DeactivateChildrenWhenPointerAvailable::Watch() {
    for (;;) {
        const std::optional<bool> isAvailable = IsPointerAvailable();
        if (isAvailable) SetChildrenActive(Object(), !*isAvailable);
        co_await Seconds(WatchSeconds);
    }
}

void ActivateChildrenWithDelay::Describe(TypeBuilder<ActivateChildrenWithDelay>& type) {
    type.Setting("delaySeconds", &ActivateChildrenWithDelay::_delaySeconds);
}

void ActivateChildrenWithDelay::OnActivated() {
    StartRoutine(Delay());
}

Routine ActivateChildrenWithDelay::Delay() {
    SetChildrenActive(Object(), false);
    co_await Seconds(_delaySeconds);
    // A copy, so that the loop does not lean on the object's own list while children wake. The
    // last child comes first: A, B, C are activated as C, B, A.
    const std::vector<SceneObject*> children = Object().Children();
    for (SceneObject* const child : children | std::views::reverse) {
        child->SetActive(true);
    }
}

void ActiveWithAppButton::OnFirstFrame() {
    // On its own object the routine would end at the first release.
    if (Bootstrap* const root = Bootstrap::Instance())
        root->StartRoutine(MirrorAppButton(&Object()));
}

} // namespace Zelkova
