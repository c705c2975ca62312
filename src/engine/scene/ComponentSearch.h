#pragma once

#include <type_traits>
#include <typeinfo>
#include <vector>

namespace engine {

class Component;
class SceneObject;

/// Whether a search looks at objects that are not active in the hierarchy.
enum class Inactive { Skip, Include };

/// One look-up of components by class. Base classes and interfaces match, disabled components and
/// those awaiting destruction too. The order is stable: components in their order, the start object
/// first, then upward nearest first or downward depth first.
struct ComponentSearch {
    enum class Reach { Self, Above, Below };
    /// The component as the class sought, or null.
    using Match = void* (*)(Component&);

    const SceneObject* start;
    Reach reach;
    Inactive inactive;

    template <class T>
    T* First() const {
        return static_cast<T*>(Run(As<T>, nullptr));
    }
    template <class T>
    std::vector<T*> All() const {
        std::vector<void*> matches;
        Run(As<T>, &matches);
        std::vector<T*> all(matches.size());
        for (std::size_t index = 0; index < all.size(); ++index) {
            all[index] = static_cast<T*>(matches[index]);
        }
        return all;
    }

    /// Gathers every match into `all`, or without that returns the first. A search with no `start`
    /// covers all loaded scenes.
    void* Run(Match match, std::vector<void*>* all) const;

private:
    /// The cast for a component, worked out once for each class of component, since its class
    /// decides the answer and a search asks it of every component it passes.
    static void* RememberedCast(Component& component, const std::type_info& sought, Match cast);

    template <class T>
    static void* DynamicCast(Component& component) {
        return const_cast<void*>(static_cast<const void*>(dynamic_cast<T*>(&component)));
    }
    template <class T>
    static void* As(Component& component) {
        if constexpr (std::is_base_of_v<T, Component>) {
            return const_cast<void*>(static_cast<const void*>(static_cast<T*>(&component)));
        } else {
            return RememberedCast(component, typeid(T), DynamicCast<T>);
        }
    }
};

/// The look-ups that objects and components share. "Above" and "Below" include the object itself.
template <class Self>
class ComponentFinder {
public:
    template <class T>
    T* Find() const {
        return Search(Reach::Self, Inactive::Include).template First<T>();
    }
    template <class T>
    std::vector<T*> FindAll() const {
        return Search(Reach::Self, Inactive::Include).template All<T>();
    }
    template <class T>
    T* FindAbove(Inactive inactive = Inactive::Skip) const {
        return Search(Reach::Above, inactive).template First<T>();
    }
    template <class T>
    std::vector<T*> FindAllAbove(Inactive inactive = Inactive::Skip) const {
        return Search(Reach::Above, inactive).template All<T>();
    }
    template <class T>
    T* FindBelow(Inactive inactive = Inactive::Skip) const {
        return Search(Reach::Below, inactive).template First<T>();
    }
    template <class T>
    std::vector<T*> FindAllBelow(Inactive inactive = Inactive::Skip) const {
        return Search(Reach::Below, inactive).template All<T>();
    }

private:
    using Reach = ComponentSearch::Reach;

    ComponentSearch Search(Reach reach, Inactive inactive) const {
        return {&static_cast<const Self*>(this)->SearchStart(), reach, inactive};
    }
};

/// These search every loaded scene and the kept objects.
template <class T>
T* FindInScenes(Inactive inactive = Inactive::Skip) {
    return ComponentSearch{nullptr, ComponentSearch::Reach::Below, inactive}.First<T>();
}

template <class T>
std::vector<T*> FindAllInScenes(Inactive inactive = Inactive::Skip) {
    return ComponentSearch{nullptr, ComponentSearch::Reach::Below, inactive}.All<T>();
}

} // namespace engine
