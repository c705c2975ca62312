/*
 * Turns changes of flags, hierarchy and time into hook calls. Attaching or enabling leads to
 * `Refresh`, which compares what a component should be with what it was last told and calls a hook
 * only on a difference. Activated components pass through the first-frame list into the lists of
 * the per-frame hooks, which `RunHook` walks and prunes. Destruction is queued by `Doom` or done
 * at once by `DestroyNow`; either way the memory stays in `_remains` until `RunDestruction` ends,
 * so raw pointers held during hooks remain valid.
 */
#include "engine/scene/Lifecycle.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/scene/reflection/TypeInfo.h"

namespace engine {
namespace {

template <class... Args>
void CallHook(Component& component, void (Component::*hook)(Args...), Args... arguments) {
    try {
        (component.*hook)(arguments...);
    } catch (const std::exception& exception) {
        Log::Error("Exception in {} on {}: {}", ClassName(typeid(component)),
                   component.Object().Path(), exception.what());
    }
}

// Lists of plain pointers stay safe while hooks run, because memory outlasts the frame.
std::vector<Component*> ComponentsBelow(const SceneObject& root) {
    return root.FindAllBelow<Component>(Inactive::Include);
}

} // namespace

SceneObject& Lifecycle::Attach(SceneObject& parent, std::unique_ptr<SceneObject> object) {
    SceneObject& child = *object;
    parent.Adopt(std::move(object));
    Refresh(child);
    AnnounceNewChildren(parent);
    return child;
}

Component& Lifecycle::Attach(SceneObject& object, std::unique_ptr<Component> component) {
    Component& added = *object._components.emplace_back(std::move(component));
    added._object = &object;
    // The owner must be set by now, since `CanRun` reads it, and creation must precede `Refresh`,
    // which activates nothing that is not yet created.
    Create(added);
    Refresh(added);
    return added;
}

void Lifecycle::BringToLife(SceneObject& stage) {
    stage._isLive = true;
    stage.InheritState();
    Refresh(stage);
}

void Lifecycle::Refresh(SceneObject& root) {
    if (!root._isLive) return;
    const std::vector<Component*> components = ComponentsBelow(root);
    for (Component* component : components) {
        // Routines end with the object's activity, not the component's, so disabling alone does
        // not bring them here.
        if (!component->Object().IsActiveInHierarchy()) component->StopAllRoutines();
    }

    std::vector<Component*> wave;
    // Each wave is created in full and then activated before the next begins. An `OnActivated` can
    // thus count on its wave's `OnCreated` hooks having run, and normal components find the ground
    // ready.
    for (const StartOrder order : {StartOrder::Ground, StartOrder::SceneRoot, StartOrder::Normal}) {
        wave.clear();
        std::ranges::copy_if(components, std::back_inserter(wave), [order](Component* component) {
            return component->Type().startOrder == order;
        });
        for (Component* component : wave) {
            Create(*component);
        }
        for (Component* component : wave) {
            Refresh(*component);
        }
    }
}

void Lifecycle::Refresh(Component& component) {
    const bool isWanted = component._isCreated && component._isEnabled && CanRun(component);
    if (component._isActivated == isWanted) return;
    // The flag changes before the hook runs. If `OnActivated` disables its own component, the
    // nested call sees true against false and runs `OnDeactivated` once, instead of activating
    // again.
    component._isActivated = isWanted;
    if (isWanted) World::Get<Lifecycle>().Enlist(component);
    CallHook(component, isWanted ? &Component::OnActivated : &Component::OnDeactivated);
}

void Lifecycle::AnnounceNewParent(SceneObject& root) {
    for (Component* component : ComponentsBelow(root)) {
        if (component->_isCreated) CallHook(*component, &Component::OnParentChanged);
    }
}

void Lifecycle::AnnounceNewChildren(SceneObject& parent) {
    if (!parent._isLive || parent._isDying) return;
    for (Component* component : parent.FindAll<Component>()) {
        if (component->_isCreated) CallHook(*component, &Component::OnChildrenChanged);
    }
}

RoutineHandle Lifecycle::StartRoutine(Component& host, Routine routine) {
    if (!CanRun(host)) return {};
    // Finished handles are dropped here, so a host that keeps starting short routines does not
    // pile them up.
    std::erase_if(host._routines, [](const RoutineHandle& handle) { return !handle.IsRunning(); });
    return World::Get<Lifecycle>()._routines.Start(
        std::move(routine), [&host](RoutineHandle handle) { host._routines.push_back(handle); });
}

void Lifecycle::Doom(SceneObject& object, float delay) {
    if (delay > 0.0f) {
        // A delayed object is not marked as doomed yet, so an immediate doom can still overtake
        // the delay.
        _delayedDooms.push_back({&object, Time::Precise() + delay});
    } else if (!std::exchange(object._isDoomed, true)) {
        _doomedObjects.push_back(&object);
    }
}

void Lifecycle::Doom(Component& component) {
    if (!std::exchange(component._isDoomed, true)) _doomedComponents.push_back(&component);
}

void Lifecycle::DestroyNow(SceneObject& object) {
    if (object._isDying || !object._parent) return;
    // Marking the whole subtree first makes `CanRun` false throughout, which is what turns the
    // `Refresh` below into a deactivation.
    for (SceneObject* part : object.Subtree()) {
        part->_isDying = true;
    }
    // All go quiet before any is destroyed, so that no OnDeactivated meets a half-dead sibling.
    for (Component* component : ComponentsBelow(object)) {
        component->StopAllRoutines();
        Refresh(*component);
    }
    for (Component* component : ComponentsBelow(object)) {
        Retire(*component);
    }

    // `Retire` returns at once for those handled above, so here it only catches components that
    // hooks attached in the meantime.
    for (SceneObject* part : object.Subtree()) {
        for (const auto& component : part->_components) {
            Retire(*component);
            component->Expire();
        }
        part->Expire();
    }
    SceneObject& parent = *object._parent;
    _remains.push_back(object.Detach());
    AnnounceNewChildren(parent);
}

void Lifecycle::DestroyNow(Component& component) {
    if (component._isDying || component.Object()._isDying) return;
    Retire(component);
    component.Expire();

    // Looked up after the hooks, which may have added or removed siblings and so shifted the
    // place.
    auto& siblings = component.Object()._components;
    const auto place = std::ranges::find(siblings, &component, &std::unique_ptr<Component>::get);
    _remains.push_back(std::move(*place));
    siblings.erase(place);
}

void Lifecycle::RunFirstFrames() {
    // By index, because a first frame may activate further components.
    for (std::size_t index = 0; index < _awaitingFirstFrame.size(); ++index) {
        Component* const component = _awaitingFirstFrame[index];
        // Whoever was deactivated while waiting is dropped and enlisted again on its next
        // activation. One switched off and on meanwhile is listed twice, and the second entry
        // stops here.
        if (!component || !component->_isActivated || component->_hadFirstFrame) continue;
        // Must precede `Enlist`, which would otherwise put the component back on this same list.
        component->_hadFirstFrame = true;
        Enlist(*component);
        CallHook(*component, &Component::OnFirstFrame);
    }
    _awaitingFirstFrame.clear();
}

void Lifecycle::RunDestruction() {
    // A doom with a delay of 2 made at time 10 falls due at 12. Entries whose object is already
    // gone are dropped early.
    std::erase_if(_delayedDooms, [this](const DelayedDoom& doom) {
        if (doom.object && Time::Precise() < doom.time) return false;
        if (doom.object) Doom(*doom.object, 0.0f);
        return true;
    });
    // Hooks run by a destruction may doom more, so this repeats until both queues stay empty.
    while (!_doomedComponents.empty() || !_doomedObjects.empty()) {
        for (const Ref<Component>& component : std::exchange(_doomedComponents, {})) {
            if (component) DestroyNow(*component);
        }
        for (const Ref<SceneObject>& object : std::exchange(_doomedObjects, {})) {
            if (object) DestroyNow(*object);
        }
    }
    _remains.clear();
}

std::size_t Lifecycle::CountListedHooks() const {
    std::size_t count = _awaitingFirstFrame.size();
    for (const auto& list : _hookLists)
        count += list.size();
    return count;
}

void Lifecycle::AnnouncePause(bool isPaused) {
    for (Component* component : FindAllInScenes<Component>()) {
        if (component->_isCreated) CallHook(*component, &Component::OnPauseChanged, isPaused);
    }
}

void Lifecycle::AnnounceQuit() {
    for (Component* component : FindAllInScenes<Component>()) {
        if (component->_isCreated) CallHook(*component, &Component::OnQuitting);
    }
}

bool Lifecycle::CanRun(const Component& component) {
    const SceneObject& object = component.Object();
    return object._isLive && object._isActiveInHierarchy && !object._isDying && !component._isDying;
}

void Lifecycle::Create(Component& component) {
    // A component on an inactive object is left uncreated, and a later `Refresh` tries again once
    // the object is active.
    if (component._isCreated || !CanRun(component)) return;
    component._isCreated = true;
    CallHook(component, &Component::OnCreated);
}

void Lifecycle::Retire(Component& component) {
    // With `_isDying` set, the `Refresh` below can only deactivate, so `OnDeactivated` comes
    // before `OnDestroyed`.
    if (std::exchange(component._isDying, true)) return;
    component.StopAllRoutines();
    Refresh(component);
    if (std::exchange(component._isCreated, false)) CallHook(component, &Component::OnDestroyed);
}

void Lifecycle::Enlist(Component& component) {
    if (!component._hadFirstFrame) return _awaitingFirstFrame.push_back(&component);
    for (std::size_t hook = 0; hook < _hookLists.size(); ++hook) {
        // The listed bit prevents a second entry when a component is disabled and enabled again
        // before `RunHook` has pruned it.
        if (component._unusedHooks[hook] || component._listedHooks[hook]) continue;
        component._listedHooks.set(hook);
        _hookLists[hook].push_back(&component);
    }
}

void Lifecycle::RunHook(Component::FrameHook hook, void (Component::*method)()) {
    RunFirstFrames();
    std::vector<Ref<Component>>& list = _hookLists[hook];
    // The count is taken up front, so components enlisted by a hook wait for the next run.
    // Indexing survives the list growing meanwhile.
    for (std::size_t index = 0, count = list.size(); index < count; ++index) {
        Component* const component = list[index];
        if (component && component->_isActivated) CallHook(*component, method);
    }
    // Pruning waits until after the walk, so places do not shift under it. A component that
    // overrides only `OnFrame` starts on all three lists and leaves the other two after their
    // first call. Clearing the bit of a deactivated one lets `Enlist` add it again.
    std::erase_if(list, [hook](Component* component) {
        if (!component) return true;
        const bool stays = component->_isActivated && !component->_unusedHooks[hook];
        component->_listedHooks[hook] = stays;
        return !stays;
    });
}

void Destroy(SceneObject& object, float delay) {
    World::Get<Lifecycle>().Doom(object, delay);
}

void DestroyNow(SceneObject& object) {
    World::Get<Lifecycle>().DestroyNow(object);
}

void Destroy(Component& component) {
    World::Get<Lifecycle>().Doom(component);
}

void DestroyNow(Component& component) {
    World::Get<Lifecycle>().DestroyNow(component);
}

} // namespace engine
