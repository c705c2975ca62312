/*
 * Wraps common engine calls so that a missing object, sound source, terrain or camera leads to a
 * skipped step or a fallback value.
 */
#include "game/battle/Common.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundRandom.h"
#include "engine/behavior/BehaviorTree.h"
#include "engine/render/components/Camera.h"
#include "engine/terrain/Terrain.h"

namespace Zelkova {

using namespace engine;

void SetAllActive(const ObjectList& objects, bool isActive) {
    for (SceneObject* const object : objects) {
        if (object) object->SetActive(isActive);
    }
}

void DisableBehaviorTrees(const SceneObject& root) {
    // Inactive objects are searched too, so a part of the hierarchy that is switched on later does
    // not bring a running tree with it.
    for (BehaviorTree* const tree : root.FindAllBelow<BehaviorTree>(Inactive::Include)) {
        tree->SetEnabled(false);
    }
}

void PlaySound(AudioSource* source) {
    if (source) source->Play();
}

void Say(AudioSource* voice, const ClipPtr& clip) {
    if (voice) voice->PlayOneShot(clip);
}

void SayOneOf(AudioSource* voice, const std::vector<ClipPtr>& clips) {
    // The list is tested first because a pick needs at least one clip.
    if (voice && !clips.empty()) voice->PlayOneShot(SoundRandom().Pick(clips));
}

float GroundHeight(Vec3 point) {
    const Terrain* const terrain = Terrain::Active();
    // Falling back on the point's own height makes OnGround return the point unchanged.
    return terrain ? terrain->HeightAt(point) : point.y;
}

SceneObject* MainCameraObject() {
    const Camera* const camera = Camera::Main();
    return camera ? &camera->Object() : nullptr;
}

} // namespace Zelkova
