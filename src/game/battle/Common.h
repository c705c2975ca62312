#pragma once

// The small steps that all of the battle shares. Each skips whatever is absent.

#include "engine/scene/SceneObject.h"

#include <memory>
#include <vector>

namespace engine {
class AudioClip;
class AudioSource;
} // namespace engine

namespace Zelkova {

using ClipPtr = std::shared_ptr<engine::AudioClip>;
using ObjectList = std::vector<engine::Ref<engine::SceneObject>>;

void SetAllActive(const ObjectList& objects, bool isActive);

/// Switches off every behaviour tree on and below `root`.
void DisableBehaviorTrees(const engine::SceneObject& root);

/// Plays the source's own clip from its start.
void PlaySound(engine::AudioSource* source);
/// Plays `clip` over whatever the source is playing.
void Say(engine::AudioSource* voice, const ClipPtr& clip);
void SayOneOf(engine::AudioSource* voice, const std::vector<ClipPtr>& clips);

/// The height of the active terrain below or above the point; its own without a terrain.
float GroundHeight(engine::Vec3 point);
inline engine::Vec3 OnGround(engine::Vec3 point) {
    return {point.x, GroundHeight(point), point.z};
}

/// The main camera's object, or none.
engine::SceneObject* MainCameraObject();

/// Remembers each of a list.
template <class T>
std::vector<engine::Ref<T>> RefsTo(const std::vector<T*>& targets) {
    return {targets.begin(), targets.end()};
}

/// Those of a list that still exist.
template <class T>
std::vector<T*> Existing(const std::vector<engine::Ref<T>>& refs) {
    std::vector<T*> targets;
    for (T* const target : refs) {
        if (target) targets.push_back(target);
    }
    return targets;
}

/// Holds a flag up until the end of a scope, however that is left.
class ScopedFlag {
public:
    explicit ScopedFlag(bool& flag) : _flag(flag) { _flag = true; }
    ~ScopedFlag() { _flag = false; }
    ScopedFlag(const ScopedFlag&) = delete;
    ScopedFlag& operator=(const ScopedFlag&) = delete;

private:
    bool& _flag;
};

} // namespace Zelkova
