/*
 * Hides registered objects while a collider's bounds cross the line from their focus point to the
 * main camera. The colliders are gathered once, in the first frame, and shared by reference with
 * each occludee. A late frame tests a single occludee and moves the index on, so with 30 of them
 * each is retested every 30 frames.
 */
#include "game/shell/display/OcclusionCuller.h"

#include "engine/physics/Collider.h"
#include "engine/render/components/Drawable.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Services.h"

namespace Zelkova {

using namespace engine;

Occludee::Occludee(SceneObject& sceneObject, SceneObject& visualFocus, const Occluders& occluders)
    : _source(&sceneObject), _visualFocus(&visualFocus), _occluders(occluders) {
    // Inactive children are included, so they are switched too if they appear later. Drawables
    // added after this are not.
    const std::vector<Drawable*> renderers = sceneObject.FindAllBelow<Drawable>(Inactive::Include);
    _renderers.assign(renderers.begin(), renderers.end());
    _camera.Subscribe();
}

void Occludee::SetIsCulled(bool isCulled) {
    // Renderers are touched only when the state changes, not at every test.
    if (std::exchange(_isCulled, isCulled) == isCulled) return;
    for (Drawable* renderer : _renderers) {
        if (renderer) renderer->SetEnabled(!isCulled);
    }
}

void Occludee::Occlude() {
    if (!_visualFocus || !_camera.Pose()) return;
    const Vec3 toCamera = _camera.Pose()->Position() - _visualFocus->Position();
    const Ray ray{_visualFocus->Position(), Normalized(toCamera)};
    // The direction has length one, so a hit is a distance from the focus: with the camera 10
    // away, a box at 4 hides the object and one at 12, beyond the camera, does not. A miss counts
    // as infinitely far.
    SetIsCulled(std::ranges::any_of(_occluders, [&](const Collider* occluder) {
        return occluder &&
               occluder->WorldBounds().Intersect(ray).value_or(Infinity) < Length(toCamera);
    }));
}

void OcclusionCuller::RegisterOccludee(SceneObject& sceneObject, SceneObject& visualFocus) {
    // A second registration is ignored, so the first visual focus stays.
    if (std::ranges::find(_occludees, &sceneObject, &Occludee::Source) != _occludees.end()) return;
    _occludees.push_back(std::make_unique<Occludee>(sceneObject, visualFocus, _occlusionColliders));
}

void OcclusionCuller::UnregisterOccludee(const SceneObject& sceneObject) {
    const auto occludee = std::ranges::find(_occludees, &sceneObject, &Occludee::Source);
    if (occludee == _occludees.end()) return;
    (*occludee)->SetIsCulled(false);
    _occludees.erase(occludee);
}

void OcclusionCuller::OnCreated() {
    Services::Register(this);
}

void OcclusionCuller::OnFirstFrame() {
    for (const SceneObject* object : Scenes::FindObjectsWithTag("Occluder")) {
        if (auto* collider = object->Find<Collider>()) _occlusionColliders.push_back(collider);
    }
}

void OcclusionCuller::OnLateFrame() {
    if (_occludees.empty()) return;
    // Unregistering may have shortened the list since the index was set.
    if (_currentOccludeeIndex >= _occludees.size()) _currentOccludeeIndex = 0;
    _occludees[_currentOccludeeIndex]->Occlude();
    _currentOccludeeIndex = (_currentOccludeeIndex + 1) % _occludees.size();
}

} // namespace Zelkova
