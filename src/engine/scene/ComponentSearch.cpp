#include "engine/scene/ComponentSearch.h"

#include "engine/scene/Component.h"
#include "engine/scene/Scenes.h"

#include <cstdint>
#include <unordered_map>

namespace engine {

void* ComponentSearch::RememberedCast(Component& component, const std::type_info& sought,
                                      Match cast) {
    struct Classes {
        const std::type_info* sought;
        const std::type_info* component;
        bool operator==(const Classes&) const = default;
    };
    struct Hash {
        std::size_t operator()(const Classes& classes) const {
            return std::hash<const void*>()(classes.sought) * 31 ^
                   std::hash<const void*>()(classes.component);
        }
    };
    constexpr std::ptrdiff_t NoMatch = PTRDIFF_MIN;
    thread_local std::unordered_map<Classes, std::ptrdiff_t, Hash> offsets;

    char* const start = reinterpret_cast<char*>(&component);
    const auto [place, isNew] = offsets.try_emplace({&sought, &typeid(component)}, NoMatch);
    if (isNew) {
        if (void* const found = cast(component)) place->second = static_cast<char*>(found) - start;
    }
    return place->second == NoMatch ? nullptr : start + place->second;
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
