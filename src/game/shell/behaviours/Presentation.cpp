/*
 * Drives pictures, animators and cameras from activation, time, gaze or clicks. Each component
 * finds what it acts on by itself and shares no state with the others. The sprite flip-book and
 * the salute are routines that wait, while the camera switch just moves an index on each click and
 * enables the camera at it.
 */
#include "game/shell/behaviours/Presentation.h"

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/render/components/Camera.h"
#include "engine/scene/content/Template.h"
#include "engine/scene/reflection/TypeBuilder.h"
#include "engine/ui/graphics/Picture.h"
#include "game/shell/utilities/Yielders.h"

namespace Zelkova {

using namespace engine;

void ImageAnimator::Describe(TypeBuilder<ImageAnimator>& type) {
    type.Setting("_frames", &ImageAnimator::_frames)
        .Setting("_framesPerSecond", &ImageAnimator::_framesPerSecond);
}

Routine ImageAnimator::Flip() {
    if (_frames.empty() || _framesPerSecond <= 0.0f) co_return;
    const Ref<Picture> picture = Find<Picture>();
    // The wait comes first, so the picture keeps its own sprite for one interval, 0.1 seconds at
    // 10 frames a second, before frame 0 appears.
    for (std::size_t index = 0;; index = (index + 1) % _frames.size()) {
        co_await Seconds(1.0f / _framesPerSecond);
        if (picture) picture->SetSprite(_frames[index]);
    }
}

void ReanimateOnActivate::Describe(TypeBuilder<ReanimateOnActivate>& type) {
    type.Setting("stateName", &ReanimateOnActivate::_stateName);
}

void ReanimateOnActivate::OnActivated() {
    if (auto* animator = Find<Animator>()) animator->Play(_stateName);
}

void BakeMeshAnimation::Describe(TypeBuilder<BakeMeshAnimation>& type) {
    type.Setting("_timeToBake", &BakeMeshAnimation::_timeToBake)
        .Setting("_fps", &BakeMeshAnimation::_fps);
}

void BakeMeshAnimation::OnCreated() {
    Log::Warning("BakeMeshAnimation was left in scene - deleting!");
    // Removes only this component; its object stays in the scene.
    Destroy(*this);
}

Routine BaseStaff::SaluteWhenSeen() {
    constexpr float SettlingSeconds = 2.0f;
    // About 23 degrees to either side; less when the player looks up or down.
    constexpr float MinAlignment = 0.92f;

    co_await Yielders::WaitSeconds(SettlingSeconds);
    const Ref<Camera> camera = Camera::Main();
    co_await Until([&] {
        if (!camera) return false;
        const SceneObject& head = camera->Object();
        const Vec3 toOfficer = Normalized(Flat(Object().Position() - head.Position()));
        // The forward vector isn't normalized after flattening, so pitch shortens it: at 30
        // degrees up its length is about 0.87, and the test fails even when the player faces him
        // squarely.
        return Dot(toOfficer, Flat(head.Forward())) > MinAlignment;
    });
    if (auto* animator = Find<Animator>()) animator->SetTrigger("Salute");
}

void CameraController::Describe(TypeBuilder<CameraController>& type) {
    type.Setting("Cameras", &CameraController::_cameras);
}

void CameraController::OnPointerClick(PointerEvent&) {
    if (_cameras.empty()) return;
    // The index starts at 0 and moves before use, so with three cameras the clicks select 1, 2,
    // then 0.
    _currentIndex = (_currentIndex + 1) % _cameras.size();
    for (std::size_t index = 0; index < _cameras.size(); ++index) {
        if (_cameras[index]) _cameras[index]->SetEnabled(index == _currentIndex);
    }
}

void CameraController::OnFirstFrame() {
    Instantiate(*Assets::Load<Template>("ui/NextCamera.json"), &Object());
}

} // namespace Zelkova
