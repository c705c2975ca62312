/*
 * Keeps the handlers in a shared list that is copied before a change while something else, such as
 * a running raise, holds it, so that the raise goes on through the entries it began with.
 */
#include "engine/scene/Signal.h"

#include <algorithm>

namespace engine {

void HandlerList::Add(const HandlerId& id, Call call) {
    std::vector<Entry>& entries = Edit();
    // Additions sweep out dead owners, so these do not pile up.
    std::erase_if(entries, [](const Entry& entry) { return !entry.id.owner.IsAlive(); });
    if (std::ranges::find(entries, id, &Entry::id) != entries.end()) return;
    entries.push_back({id, std::move(call)});
}

void HandlerList::Remove(const HandlerId& id) {
    std::erase_if(Edit(), [&](const Entry& entry) { return entry.id == id; });
}

void HandlerList::RemoveAll(const Tracked* owner) {
    const Lifetime lifetime = owner->GetLifetime();
    std::erase_if(Edit(), [&](const Entry& entry) { return entry.id.owner == lifetime; });
}

void HandlerList::Raise(const void* arguments) const {
    const std::shared_ptr<const std::vector<Entry>> entries = _entries;
    if (!entries) return;
    for (const Entry& entry : *entries) {
        // Tested just before the call, because an earlier handler may have destroyed this owner
        // during the raise.
        if (entry.id.owner.IsAlive()) entry.call(arguments);
    }
}

std::vector<HandlerList::Entry>& HandlerList::Edit() {
    if (!_entries) _entries = std::make_shared<std::vector<Entry>>();
    if (_entries.use_count() > 1) _entries = std::make_shared<std::vector<Entry>>(*_entries);
    return *_entries;
}

} // namespace engine
