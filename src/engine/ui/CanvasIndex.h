#pragma once

#include "engine/scene/SceneObject.h"

#include <span>
#include <utility>

namespace engine {

class Graphic;
class GraphicScope;
class LayoutContent;
class LayoutGroup;
class Raycaster;
class Rectangle;
class SizeToContent;

/// What layout and the pointer look for on the objects of a canvas, found once for its whole
/// subtree and kept while the subtree's structure stays as it was, so that a frame need not
/// search every object's components again. The objects are listed depth first, inactive ones
/// too, so that a walk down the hierarchy knows each one's place without a look-up.
class CanvasIndex {
public:
    CanvasIndex() = default;
    /// Its entries point into its own lists.
    CanvasIndex(const CanvasIndex&) = delete;
    CanvasIndex& operator=(const CanvasIndex&) = delete;

    /// An object's place in a walk that knows of none.
    static constexpr int Unknown = -1;

    /// What an object had when the index was made. Each single one is the first of its class, as
    /// `Find` gives it; the lists hold all of their class in component order.
    struct Entry {
        const SceneObject* object = nullptr;
        int componentCount = 0;
        /// The place just past the last object below this one.
        int end = 0;
        Rectangle* rectangle = nullptr;
        SizeToContent* fitter = nullptr;
        LayoutGroup* group = nullptr;
        LayoutContent* content = nullptr;
        Raycaster* raycaster = nullptr;
        std::span<const std::pair<Component*, GraphicScope*>> scopes;
        std::span<Graphic* const> graphics;
    };

    /// Keeps the index as it is for a walk of the subtree. Components go only at the end of a
    /// frame, so what an entry lists stays on its object meanwhile.
    class Walk {
    public:
        explicit Walk(CanvasIndex& index) : _index(index) { ++_index._walks; }
        ~Walk() { --_index._walks; }
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;

    private:
        CanvasIndex& _index;
    };

    /// Lists the subtree of `root` afresh, unless it has not changed since the last time. A walk
    /// within a walk finds the index as the outer one does, out of date where the subtree has
    /// changed since.
    [[nodiscard]] Walk Update(const SceneObject& root);

    /// The entry of `object` at `place`, or none when the subtree has changed since it was
    /// listed. It stays true to the object's components up to its `componentCount`; those that
    /// were added later are not in it.
    const Entry* At(int place, const SceneObject& object) const {
        if (place < 0 || place >= std::ssize(_entries) || _root->StructureVersion() != _version) {
            return nullptr;
        }
        const Entry& entry = _entries[static_cast<std::size_t>(place)];
        const bool isCurrent =
            entry.object == &object && entry.componentCount == object.ComponentCount();
        return isCurrent ? &entry : nullptr;
    }
    /// Whether an object of the subtree had a raycaster when it was last listed.
    bool ListsRaycaster() const { return _listsRaycaster; }
    /// Whether a walk keeps it as it is, so that an update lists nothing afresh.
    bool IsWalked() const { return _walks > 0; }
    /// The place of the first child of the object at `place`, and of the next sibling of one.
    static int FirstChild(int place) { return place == Unknown ? Unknown : place + 1; }
    int NextSibling(int place) const {
        const bool isListed = place >= 0 && place < std::ssize(_entries);
        return isListed ? _entries[static_cast<std::size_t>(place)].end : Unknown;
    }

private:
    /// Where an entry's lists lie in the shared ones, until those have stopped growing.
    struct Ranges {
        std::size_t scopes = 0;
        std::size_t graphics = 0;
    };

    bool IsCurrent(const SceneObject& root) const;
    void List(const SceneObject& object, std::vector<Ranges>& ends);

    const SceneObject* _root = nullptr;
    std::uint64_t _version = 0;
    std::vector<Entry> _entries;
    std::vector<std::pair<Component*, GraphicScope*>> _scopes;
    std::vector<Graphic*> _graphics;
    bool _listsRaycaster = false;
    int _walks = 0;
};

} // namespace engine
