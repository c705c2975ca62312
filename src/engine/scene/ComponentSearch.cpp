#include "engine/scene/ComponentSearch.h"

#include "engine/scene/Component.h"
#include "engine/scene/Scenes.h"

#include <cstdint>
#include <vector>

namespace engine {

namespace {

/// The offsets from a component to its part of the class sought, by pair of classes: open
/// addressing in a table of a power of two, so that a look-up costs a multiply and a shift. Each
/// thread keeps its own. An entry never goes stale, since a pair of classes always casts alike.
class CastOffsets {
public:
    static constexpr std::ptrdiff_t NoMatch = PTRDIFF_MIN;

    /// The entry for the pair, with `isNew` when it was just made and still holds `NoMatch`.
    std::ptrdiff_t& Find(const std::type_info& sought, const std::type_info& component,
                         bool& isNew) {
        for (std::size_t place = PlaceOf(sought, component);; place = (place + 1) & Mask()) {
            Entry& entry = _entries[place];
            if (entry.sought == &sought && entry.component == &component) {
                isNew = false;
                return entry.offset;
            }
            if (!entry.sought) {
                isNew = true;
                if (2 * (_count + 1) > _entries.size()) {
                    Grow();
                    return Find(sought, component, isNew);
                }
                ++_count;
                entry = {&sought, &component, NoMatch};
                return entry.offset;
            }
        }
    }

private:
    struct Entry {
        const std::type_info* sought = nullptr;
        const std::type_info* component = nullptr;
        std::ptrdiff_t offset = NoMatch;
    };

    static constexpr std::size_t InitialSize = 256;

    std::size_t Mask() const { return _entries.size() - 1; }

    std::size_t PlaceOf(const std::type_info& sought, const std::type_info& component) const {
        // Fibonacci hashing: the high bits of the product mix both addresses.
        constexpr std::uint64_t Golden = 0x9E3779B97F4A7C15u;
        const auto key = reinterpret_cast<std::uintptr_t>(&sought) * 31u ^
                         reinterpret_cast<std::uintptr_t>(&component);
        return static_cast<std::size_t>((static_cast<std::uint64_t>(key) * Golden) >> 32) & Mask();
    }

    void Grow() {
        std::vector<Entry> old(_entries.size() * 2);
        old.swap(_entries);
        _count = 0;
        for (const Entry& entry : old) {
            if (!entry.sought) continue;
            bool isNew = false;
            Find(*entry.sought, *entry.component, isNew) = entry.offset;
        }
    }

    std::vector<Entry> _entries = std::vector<Entry>(InitialSize);
    std::size_t _count = 0;
};

} // namespace

void* ComponentSearch::RememberedCast(Component& component, const std::type_info& sought,
                                      Match cast) {
    thread_local CastOffsets offsets;

    char* const start = reinterpret_cast<char*>(&component);
    bool isNew = false;
    std::ptrdiff_t& offset = offsets.Find(sought, typeid(component), isNew);
    if (isNew) {
        if (void* const found = cast(component)) offset = static_cast<char*>(found) - start;
    }
    return offset == CastOffsets::NoMatch ? nullptr : start + offset;
}

void* ComponentSearch::Run(Match match, std::vector<void*>* all) const {
    const auto runFrom = [&](const SceneObject* next) {
        return ComponentSearch{next, reach, inactive}.Run(match, all);
    };

    if (!start) {
        for (const SceneObject* root : Scenes::AllRoots()) {
            if (void* const found = runFrom(root)) return found;
        }
        return nullptr;
    }

    const bool isSearched = inactive == Inactive::Include || start->IsActiveInHierarchy();
    for (int index = 0; isSearched && index < start->ComponentCount(); ++index) {
        void* const found = match(start->ComponentAt(index));
        if (found && !all) return found;
        if (found) all->push_back(found);
    }

    if (reach == Reach::Above) return start->Parent() ? runFrom(start->Parent()) : nullptr;
    for (int index = 0; reach == Reach::Below && isSearched && index < start->ChildCount();
         ++index) {
        if (void* const found = runFrom(&start->Child(index))) return found;
    }
    return nullptr;
}

} // namespace engine
