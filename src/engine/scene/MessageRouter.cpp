/*
 * Looks up the handler list kept under a message's exact type and raises it, logging a standard
 * exception instead of passing it on.
 */
#include "engine/scene/MessageRouter.h"

#include "engine/core/Log.h"
#include "engine/scene/reflection/Reflected.h"

namespace engine {

void MessageRouter::Raise(const std::type_info& type, const void* arguments) const {
    const auto handlers = _handlers.find(type);
    // `find` adds no empty list for a type without handlers.
    if (handlers == _handlers.end()) return;
    try {
        handlers->second.Raise(arguments);
    } catch (const std::exception& exception) {
        Log::Error("Exception while raising message {}: {}", ClassName(type), exception.what());
    }
}

std::size_t MessageRouter::CountHandlers() const {
    std::size_t count = 0;
    for (const auto& [type, handlers] : _handlers)
        count += handlers.Count();
    return count;
}

} // namespace engine
