#include "engine/scene/ComponentSearch.h"

#include "engine/scene/Scenes.h"

namespace engine {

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
