#pragma once

#include "engine/physics/bullet/ColliderSet.h"

namespace engine {

/// Notices when overlaps and contacts begin and end, and tells the listeners.
class Encounters {
public:
    /// Looks only at the colliders that have moved or changed.
    void FindOverlaps(ColliderSet& colliders);
    void FindContacts(btDispatcher& dispatcher);
    /// Kept apart from the finding, because a listener may change or destroy anything.
    void Announce();

private:
    struct Overlap {
        Ref<Collider> a;
        Ref<Collider> b;
        bool hasBegun;
    };
    using Contact = std::pair<Ref<SceneObject>, Ref<SceneObject>>;

    void UpdateOverlaps(ColliderProxy& proxy, ColliderSet& colliders);

    std::vector<ColliderProxy*> _touching;
    std::vector<Contact> _contacts;
    std::vector<Overlap> _overlapNews;
    std::vector<Contact> _contactNews;
};

} // namespace engine
