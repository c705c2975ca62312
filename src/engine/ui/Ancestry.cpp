#include "engine/ui/Ancestry.h"

namespace engine {

void Ancestry::Record(const SceneObject* first) {
    _links.clear();
    for (const SceneObject* above = first; above; above = above->Parent()) {
        _links.push_back({above, above->StructureVersion(), above->ComponentCount()});
    }
    _isRecorded = true;
}

bool Ancestry::Holds(const SceneObject* first) const {
    if (!_isRecorded) return false;
    // Another object at a recorded address adopted a child since, so its version is newer.
    const SceneObject* above = first;
    for (const Link& link : _links) {
        const bool isSame = above == link.object && above->StructureVersion() == link.version &&
                            above->ComponentCount() == link.componentCount;
        if (!isSame) return false;
        above = above->Parent();
    }
    return !above;
}

} // namespace engine
