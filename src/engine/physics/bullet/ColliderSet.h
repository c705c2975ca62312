#pragma once

#include "engine/physics/bullet/ColliderProxy.h"

#include <array>

namespace engine {

/// Which colliders a query looks at.
struct QueryFilter {
    LayerMask layers;
    Triggers triggers;
};

/// Every activated collider, in a search tree.
class ColliderSet {
public:
    explicit ColliderSet(btCollisionWorld& world);

    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance, QueryFilter filter);
    /// What `Raycast` finds with each filter, from one search of the tree.
    std::array<std::optional<RaycastHit>, 2> RaycastBoth(const Ray& ray, float maxDistance,
                                                         std::array<QueryFilter, 2> filters);
    std::vector<Collider*> OverlapSphere(Vec3 center, float radius, QueryFilter filter);
    /// Replaces the contents of `found` with the proxies whose boxes meet `volume`.
    void Gather(const btDbvtVolume& volume, std::vector<ColliderProxy*>& found);
    bool Touch(btCollisionObject& a, btCollisionObject& b);

    std::vector<Collider*> Fixed(LayerMask layers);
    unsigned FixedRevision(LayerMask layers);

    LayerMask CollidingLayers(int layer) const { return _collidingLayers[layer]; }
    bool LayersCollide(int a, int b) const { return _collidingLayers[a] & MaskOf(b); }
    void SetCollidingLayers(int layer, LayerMask others);

    void RebuildStale();
    void FollowObjects();
    /// By `Id`.
    const std::vector<ColliderProxy*>& All() const { return _proxies; }
    /// The ground and the trees of each terrain.
    const std::vector<ColliderProxy*>& Landscape() const { return _landscape; }

    // For the proxies themselves

    /// Returns the proxy's id.
    unsigned Add(ColliderProxy& proxy);
    void Remove(ColliderProxy& proxy);
    void MarkStale(ColliderProxy& proxy) { _stale.push_back(&proxy); }
    void NoteFixedChange(int layer) { ++_fixedRevisions[layer]; }
    btDbvt& Tree() { return _tree; }
    btCollisionWorld& World() { return _world; }

private:
    static constexpr int LayerCount = 32;

    btCollisionWorld& _world;
    btDbvt _tree;
    btNodeStack _searchStack;
    std::vector<ColliderProxy*> _proxies;
    std::vector<ColliderProxy*> _landscape;
    std::vector<ColliderProxy*> _stale;
    unsigned _lastId = 0;
    std::array<LayerMask, LayerCount> _collidingLayers;
    std::array<unsigned, LayerCount> _fixedRevisions{};
};

} // namespace engine
