/*
 * Finds services by exact type through a table that is itself a system of the world, where an
 * entry only refers to its instance, while instances made by factories at their first look-up are
 * owned beside it.
 */
#include "engine/scene/Services.h"

#include "engine/scene/World.h"

#include <typeindex>
#include <unordered_map>

namespace engine {

class Services::Table : public System {
public:
    struct Entry {
        Ref<Tracked> instance;
        Factory factory = nullptr;
    };

    std::unordered_map<std::type_index, Entry> entries;
    std::vector<std::shared_ptr<Tracked>> owned;
    /// Whoever asked for the reset may still be holding one of these.
    std::vector<std::shared_ptr<Tracked>> forgotten;

    void Run(Phase phase) override {
        if (phase == Phase::EndOfFrame) forgotten.clear();
    }
};

void Services::Reset() {
    Table& table = World::Get<Table>();
    table.entries.clear();
    // Appended rather than assigned, so that a second reset in one frame keeps what the first one
    // set aside.
    table.forgotten.insert(table.forgotten.end(), table.owned.begin(), table.owned.end());
    table.owned.clear();
}

std::size_t Services::CountRegistered() {
    return World::Get<Table>().entries.size();
}

void Services::Put(const std::type_info& type, Tracked* instance, Factory factory) {
    Table::Entry& entry = World::Get<Table>().entries[type];
    // Registering a class again must not cost its instance the handlers it has gathered.
    if (factory && entry.factory) return;
    entry = {instance, factory};
}

Tracked* Services::Find(const std::type_info& type) {
    Table& table = World::Get<Table>();
    const auto found = table.entries.find(type);
    if (found == table.entries.end()) return nullptr;

    // This reference stays valid if the factory registers other classes, since an unordered_map
    // never moves its elements.
    Table::Entry& entry = found->second;
    if (!entry.instance && entry.factory) {
        entry.instance = table.owned.emplace_back(entry.factory()).get();
    }
    return entry.instance;
}

} // namespace engine
