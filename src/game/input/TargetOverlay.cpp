/*
 * In the late frame it asks the active reticle what lies under it, and opens or closes the lens to
 * match. Opening and closing share one routine, which scales the lens towards 1 or 0. While the
 * lens is active, it sits at the main camera and looks at the reticle's aim point.
 */
#include "game/input/TargetOverlay.h"

#include "engine/render/components/Camera.h"
#include "engine/scene/reflection/TypeBuilder.h"
#include "game/battle/Common.h"
#include "game/input/Easing.h"
#include "game/input/Reticle.h"

namespace Zelkova {

using namespace engine;

namespace {

constexpr float TransitionSeconds = 0.35f;
constexpr float InitialScale = 0.001f;

} // namespace

void TargetOverlay::Describe(TypeBuilder<TargetOverlay>& type) {
    type.Setting("_overlayCamera", &TargetOverlay::_overlayCamera);
}

void TargetOverlay::OnCreated() {
    _overlayCamera->Object().SetLocalScale(Vec3(InitialScale));
}

void TargetOverlay::OnLateFrame() {
    const Reticle* const reticle = Reticle::ActiveInstance();
    // Without a reticle the overlay neither opens nor closes.
    if (reticle) {
        if (reticle->OverDisposition() == OverObjectDisposition::Enemy && reticle->OverObject()) {
            Activate(*reticle->OverObject());
        } else {
            Deactivate();
        }
    }

    SceneObject& lens = _overlayCamera->Object();
    if (!lens.IsActiveSelf()) return;
    if (const SceneObject* const viewer = MainCameraObject()) lens.SetPosition(viewer->Position());
    if (reticle) lens.LookAt(reticle->AimPosition());
}

void TargetOverlay::Activate(SceneObject& target) {
    // Deactivate clears `_target`, so looking back at the same enemy gets past this test and opens
    // the lens again.
    if (_target == &target) return;
    _target = &target;
    _isOpen = true;
    BeginTransition(1.0f);
}

void TargetOverlay::Deactivate() {
    // Not `_target`: the overlay must also close on a target that has been destroyed.
    if (!std::exchange(_isOpen, false)) return;
    _target = nullptr;
    BeginTransition(0.0f);
}

void TargetOverlay::BeginTransition(float targetScale) {
    // Were a closing routine left running, its last step would switch off the lens that the new
    // one is opening.
    _transitionRoutine.Stop();
    _transitionRoutine = StartRoutine(Transition(targetScale));
}

Routine TargetOverlay::Transition(float targetScale) {
    const auto show = [this](float scale) {
        _overlayCamera->Object().SetLocalScale({scale, scale, 1.0f});
    };
    _overlayCamera->Object().SetActive(true);
    // Starts from the present scale, so a lens turned back at 0.4 closes from 0.4 without a jump.
    co_await Easing::Settle(_overlayCamera->Object().LocalScale().x, targetScale, TransitionSeconds,
                            show);
    _overlayCamera->Object().SetActive(targetScale > 0.0f);
}

} // namespace Zelkova
