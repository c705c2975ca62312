/*
 * Keeps one free list per template, in a registry that belongs to the world. `Get` pops from the
 * end of the list and instantiates only when nothing usable is left, and `Return` pushes a copy
 * back. Copies in use are not tracked.
 */
#include "game/shell/utilities/ObjectInstancePool.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"

#include <map>

namespace Zelkova {

using namespace engine;

namespace {

constexpr std::size_t InitialCapacity = 20;

struct PoolRegistry : System {
    /// Holding the template keeps it loaded, so it is the same one in every scene.
    std::map<TemplatePtr, ObjectInstancePool> pools;
};

} // namespace

ObjectInstancePool& ObjectInstancePool::GetPool(const TemplatePtr& original, bool debug) {
    // The references handed out stay valid as pools are added, because a map does not move its
    // elements.
    return World::Get<PoolRegistry>().pools.try_emplace(original, original, debug).first->second;
}

ObjectInstancePool::ObjectInstancePool(TemplatePtr original, bool debug)
    : _template(std::move(original)), _debug(debug) {
    _free.reserve(InitialCapacity);
}

SceneObject& ObjectInstancePool::Get() {
    while (true) {
        if (_debug) Log::Warning("POOL: Get available = {}", _free.size());
        if (_free.empty()) break;
        SceneObject* const instance = _free.back();
        _free.pop_back();
        // A copy that went with its scene reads as null, so it is dropped and the next one tried.
        if (instance) return *instance;
    }
    if (_debug) Log::Warning("POOL: Instantiate");
    return Instantiate(*_template);
}

void ObjectInstancePool::Return(SceneObject& instance) {
    // The search keeps a copy that is returned twice from being handed to two callers.
    if (std::find(_free.begin(), _free.end(), &instance) == _free.end()) _free.push_back(&instance);
    if (_debug) Log::Info("POOL: Return available = {}", _free.size());
}

void ObjectInstancePool::Remove(const SceneObject& instance) {
    std::erase(_free, &instance);
    if (_debug) Log::Info("POOL: Remove available = {}", _free.size());
}

} // namespace Zelkova
