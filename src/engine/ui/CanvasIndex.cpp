/*
 * Flattens the subtree of a canvas into one depth-first list of entries that point to the
 * components layout and the pointer need. Update first asks whether the last listing still holds;
 * if not, List refills the three shared vectors recursively, after which each entry receives its
 * spans of them. The Walk it returns raises a count that makes nested updates return at once, so
 * the vectors stay put while a walk lasts.
 */
#include "engine/ui/CanvasIndex.h"

#include "engine/ui/events/Raycaster.h"
#include "engine/ui/graphics/Graphic.h"
#include "engine/ui/layout/Layout.h"

namespace engine {
namespace {

template <class T>
void KeepFirst(T*& kept, Component& component) {
    if (!kept) kept = dynamic_cast<T*>(&component);
}

} // namespace

CanvasIndex::Walk CanvasIndex::Update(const SceneObject& root) {
    if (_walks > 0 || IsCurrent(root)) return Walk(*this);
    _root = &root;
    _version = root.StructureVersion();
    _entries.clear();
    _scopes.clear();
    _graphics.clear();
    std::vector<Ranges> ends;
    List(root, ends);
    _listsRaycaster = std::ranges::any_of(_entries, &Entry::raycaster);

    // The shared lists no longer move, so the entries can point into them.
    Ranges start;
    for (std::size_t place = 0; place < _entries.size(); ++place) {
        Entry& entry = _entries[place];
        // An entry's lists begin where those of the entry before it stop. With scope ends of 2, 2
        // and 3, the entries get [0, 2), nothing, and [2, 3).
        entry.scopes = std::span(_scopes).subspan(start.scopes, ends[place].scopes - start.scopes);
        entry.graphics =
            std::span(_graphics).subspan(start.graphics, ends[place].graphics - start.graphics);
        start = ends[place];
    }
    return Walk(*this);
}

bool CanvasIndex::IsCurrent(const SceneObject& root) const {
    // Unless the version has changed, every object listed is still alive and in its place, and
    // none has gained a component; one that lost a component has a lower count.
    if (_root != &root || root.StructureVersion() != _version) return false;
    return std::ranges::all_of(_entries, [](const Entry& entry) {
        return entry.object->ComponentCount() == entry.componentCount;
    });
}

void CanvasIndex::List(const SceneObject& object, std::vector<Ranges>& ends) {
    const std::size_t place = _entries.size();
    Entry& entry = _entries.emplace_back();
    entry.object = &object;
    entry.componentCount = object.ComponentCount();
    for (int index = 0; index < object.ComponentCount(); ++index) {
        Component& component = object.ComponentAt(index);
        KeepFirst(entry.rectangle, component);
        KeepFirst(entry.fitter, component);
        KeepFirst(entry.group, component);
        KeepFirst(entry.content, component);
        KeepFirst(entry.raycaster, component);
        if (auto* const scope = dynamic_cast<GraphicScope*>(&component)) {
            _scopes.emplace_back(&component, scope);
        }
        if (auto* const graphic = dynamic_cast<Graphic*>(&component)) _graphics.push_back(graphic);
    }
    // Recorded before the children are listed, as they append to the same vectors and their
    // components must not count as this object's.
    ends.push_back({_scopes.size(), _graphics.size()});

    for (int index = 0; index < object.ChildCount(); ++index) {
        List(object.Child(index), ends);
    }
    // Found by place, because the recursion may have reallocated `_entries` and left `entry`
    // dangling. A root with two leaves ends at 3 and the leaves at 2 and 3, so the first leaf's
    // end is its sibling's place.
    _entries[place].end = static_cast<int>(_entries.size());
}

} // namespace engine
