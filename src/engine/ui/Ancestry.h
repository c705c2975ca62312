#pragma once

#include "engine/scene/SceneObject.h"

namespace engine {

/// The objects from one up to the top of its scene as they were once. A search upward from there
/// gives the same answer as then while this holds: none of them has moved, nor gained or lost a
/// component.
class Ancestry {
public:
    /// None stands for no object at all.
    void Record(const SceneObject* first);
    bool Holds(const SceneObject* first) const;

private:
    struct Link {
        const SceneObject* object = nullptr;
        std::uint64_t version = 0;
        int componentCount = 0;
    };

    std::vector<Link> _links;
    bool _isRecorded = false;
};

} // namespace engine
