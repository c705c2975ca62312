/*
 * Uses one flag per activator class, kept in the World, to let the first activator of a class keep
 * its object across scene loads, and registers the manager as a service.
 */
#include "game/online/GameBackend.h"

#include "engine/scene/Scenes.h"
#include "engine/scene/Services.h"
#include "engine/scene/World.h"

namespace Zelkova {

using namespace engine;

namespace {

template <class Activator>
struct Activation : System {
    bool hasActivated = false;
};

/// Returns whether this was the first activator of its class.
template <class Activator>
bool ActivateOnce(const Activator& activator) {
    // The exchange reads the old flag and sets it in one step, so a second activator leaves here
    // before it touches its child or is kept.
    if (std::exchange(World::Get<Activation<Activator>>().hasActivated, true)) return false;
    SceneObject& object = activator.Object();
    if (object.ChildCount() > 0) object.Child(0).SetActive(true);
    Scenes::KeepAcrossLoads(object);
    return true;
}

} // namespace

void GameBackendActivator::OnCreated() {
    if (!ActivateOnce(*this)) DestroyNow(Object());
}

void GameBackendManager::OnCreated() {
    Services::Register(this);
}

void ProbeActivator::OnCreated() {
    ActivateOnce(*this);
}

} // namespace Zelkova
