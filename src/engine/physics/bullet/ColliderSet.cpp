/*
 * Keeps the activated colliders' proxies in a bounding-volume tree and answers ray, sphere and
 * touch queries over them, beside the layer masks and change counters. Proxies that were marked
 * stale wait in a list, and the public queries that return colliders rebuild them before they
 * search. The tree only proposes candidates by their boxes; the layer and trigger filter and then
 * an exact shape test decide. Gather and Touch rebuild nothing, so whoever calls them directly
 * must see to that first.
 */
#include "engine/physics/bullet/ColliderSet.h"

#include "engine/physics/bullet/Conversions.h"
#include "engine/physics/bullet/ShapeRays.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

namespace engine {
namespace {

/// Hands each proxy that a search of the tree finds to a function.
template <class Visit>
class ProxyVisitor : public btDbvt::ICollide {
public:
    explicit ProxyVisitor(Visit visit) : _visit(visit) {}

    using ICollide::Process;
    // Without the using-declaration above, this override would hide the other overloads of Process
    // in the base class. Each leaf's data pointer must hold a ColliderProxy, since the cast is
    // unchecked.
    void Process(const btDbvtNode* leaf) override {
        _visit(*static_cast<ColliderProxy*>(leaf->data));
    }

private:
    Visit _visit;
};

struct TouchFinder : btCollisionWorld::ContactResultCallback {
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        // Negative distance is overlap and zero is bare contact, and both count. One such point is
        // enough, whatever the other points say.
        isTouching |= point.getDistance() <= 0.0f;
        return 0.0f;
    }

    bool isTouching = false;
};

bool Passes(const ColliderProxy& proxy, QueryFilter filter) {
    return (filter.layers & MaskOf(proxy.GetCollider().Object().Layer())) &&
           (filter.triggers == Triggers::Include || !proxy.IsTrigger());
}

} // namespace

ColliderSet::ColliderSet(btCollisionWorld& world) : _world(world) {
    // Until SetCollidingLayers says otherwise, each layer collides with all layers, itself
    // included.
    _collidingLayers.fill(AllLayers);
}

std::optional<RaycastHit> ColliderSet::Raycast(const Ray& ray, float maxDistance,
                                               QueryFilter filter) {
    RebuildStale();
    std::optional<RaycastHit> nearest;
    ProxyVisitor visitor([&](ColliderProxy& proxy) {
        if (!Passes(proxy, filter)) return;
        // The nearest hit so far becomes the limit for the next cast, so any hit that comes back
        // may replace it unchecked. After a hit at 12, a collider at 15 is no longer reported. At
        // equal distances the one visited later wins.
        const auto hit = CastRay(*proxy.Shape(), proxy.Placed().getWorldTransform(), ray,
                                 nearest ? nearest->distance : maxDistance);
        if (hit)
            nearest = {ray.At(hit->distance), hit->normal, hit->distance, &proxy.GetCollider()};
    });
    // This search covers the full length throughout; only the exact casts in the visitor get
    // shorter as hits are found.
    btDbvt::rayTest(_tree.m_root, ToBullet(ray.origin), ToBullet(ray.At(maxDistance)), visitor);
    return nearest;
}

std::array<std::optional<RaycastHit>, 2>
ColliderSet::RaycastBoth(const Ray& ray, float maxDistance, std::array<QueryFilter, 2> filters) {
    RebuildStale();
    std::array<std::optional<RaycastHit>, 2> nearest;
    const auto limit = [&](int index) {
        return nearest[index] ? nearest[index]->distance : maxDistance;
    };
    const auto cast = [&](ColliderProxy& proxy, float within) {
        const auto hit = CastRay(*proxy.Shape(), proxy.Placed().getWorldTransform(), ray, within);
        return hit ? std::optional<RaycastHit>(
                         {ray.At(hit->distance), hit->normal, hit->distance, &proxy.GetCollider()})
                   : std::nullopt;
    };
    // A mesh's or the ground's answer depends on how far the ray still reaches, so one cast
    // serves both only while both reach as far.
    ProxyVisitor visitor([&](ColliderProxy& proxy) {
        const std::array passes{Passes(proxy, filters[0]), Passes(proxy, filters[1])};
        if (passes[0] && passes[1] && limit(0) == limit(1)) {
            // One result serves both filters, which keeps their limits equal for the next shared
            // cast.
            if (const auto hit = cast(proxy, limit(0))) nearest = {hit, hit};
            return;
        }
        // The limits part once a collider passes only one filter. If filter 0 has hit at 5 and
        // filter 1 has nothing yet, a collider that passes both is cast at twice: up to 5 for the
        // first and up to maxDistance for the second.
        for (int index = 0; index < 2; ++index) {
            if (!passes[index]) continue;
            if (const auto hit = cast(proxy, limit(index))) nearest[index] = hit;
        }
    });
    btDbvt::rayTest(_tree.m_root, ToBullet(ray.origin), ToBullet(ray.At(maxDistance)), visitor);
    return nearest;
}

std::vector<Collider*> ColliderSet::OverlapSphere(Vec3 center, float radius, QueryFilter filter) {
    RebuildStale();
    std::vector<ColliderProxy*> nearby;
    Gather(btDbvtVolume::FromCR(ToBullet(center), radius), nearby);
    // The order in which the tree yields leaves depends on how it happens to be built. Sorting by
    // id returns the colliders in the order they were added.
    std::ranges::sort(nearby, {}, &ColliderProxy::Id);

    btSphereShape shape(radius);
    // This object never enters the world; it only carries the shape and the pose that Touch asks
    // for.
    btCollisionObject sphere;
    sphere.setCollisionShape(&shape);
    sphere.setWorldTransform(ToBullet(center, NoRotation));
    std::vector<Collider*> touched;
    for (ColliderProxy* const proxy : nearby) {
        if (Passes(*proxy, filter) && Touch(sphere, proxy->Placed())) {
            touched.push_back(&proxy->GetCollider());
        }
    }
    return touched;
}

void ColliderSet::Gather(const btDbvtVolume& volume, std::vector<ColliderProxy*>& found) {
    found.clear();
    ProxyVisitor visitor([&](ColliderProxy& proxy) {
        // The tree compares the volumes stored in its nodes; this second test holds the proxy's
        // own box against the volume, so it decides what is returned.
        if (Intersect(proxy.Volume(), volume)) found.push_back(&proxy);
    });
    // The stack is a member so that its memory is reused from one search to the next. A visitor
    // must therefore not start another Gather.
    _tree.collideTVNoStackAlloc(_tree.m_root, volume, _searchStack, visitor);
}

bool ColliderSet::Touch(btCollisionObject& a, btCollisionObject& b) {
    // GJK works on convex shapes only, so a mesh, the ground or a compound on either side needs
    // the general contact test.
    if (!a.getCollisionShape()->isConvex() || !b.getCollisionShape()->isConvex()) {
        TouchFinder finder;
        _world.contactPairTest(&a, &b, finder);
        return finder.isTouching;
    }
    // Far cheaper than the general test, which also works out how deep the two overlap.
    const auto* const first = static_cast<const btConvexShape*>(a.getCollisionShape());
    const auto* const second = static_cast<const btConvexShape*>(b.getCollisionShape());
    btGjkEpaSolver2::sResults cores;
    // This measures between the shapes without their margins. It returns false when those cores
    // already overlap, but also when it finds no answer, and the status tells the two apart.
    if (!btGjkEpaSolver2::Distance(first, a.getWorldTransform(), second, b.getWorldTransform(),
                                   ToBullet(Axis::Right), cores)) {
        return cores.status == btGjkEpaSolver2::sResults::Penetrating;
    }
    // The margins put back the layer that the cores leave out. A sphere's core is its centre and
    // its margin is its radius, so spheres of radius 1 and 2 touch once their centres are at most
    // 3 apart.
    return cores.distance <= first->getMargin() + second->getMargin();
}

std::vector<Collider*> ColliderSet::Fixed(LayerMask layers) {
    RebuildStale();
    std::vector<Collider*> fixed;
    for (const ColliderProxy* const proxy : _proxies) {
        if (proxy->IsFixed() && !proxy->IsLandscape() && (layers & MaskOf(proxy->Layer()))) {
            fixed.push_back(&proxy->GetCollider());
        }
    }
    return fixed;
}

// The counters only ever rise, so changes in two layers cannot cancel out in the sum. A different
// result for the same mask means that one of its layers has changed.
unsigned ColliderSet::FixedRevision(LayerMask layers) {
    RebuildStale();
    unsigned sum = 0;
    for (int layer = 0; layer < LayerCount; ++layer) {
        if (layers & MaskOf(layer)) sum += _fixedRevisions[layer];
    }
    return sum;
}

// Keeps the table symmetric by writing both directions. With layer 2 and a mask of layer 5 alone,
// layer 5 gains bit 2, all other layers lose it, and layer 2 is left with bit 5 only.
void ColliderSet::SetCollidingLayers(int layer, LayerMask others) {
    for (int other = 0; other < LayerCount; ++other) {
        _collidingLayers[other] &= ~MaskOf(layer);
        if (others & MaskOf(other)) _collidingLayers[other] |= MaskOf(layer);
    }
    _collidingLayers.at(layer) = others;
    for (ColliderProxy* const proxy : _proxies)
        proxy->Invalidate();
}

void ColliderSet::RebuildStale() {
    // Rebuild must not mark a proxy stale, because growing the list would invalidate this loop.
    // The search through the landscape list keeps a proxy that is rebuilt repeatedly from being
    // listed twice.
    for (ColliderProxy* const proxy : _stale) {
        proxy->Rebuild();
        if (proxy->IsLandscape() && std::ranges::count(_landscape, proxy) == 0) {
            _landscape.push_back(proxy);
        }
    }
    _stale.clear();
}

void ColliderSet::FollowObjects() {
    RebuildStale();
    for (ColliderProxy* const proxy : _proxies)
        proxy->FollowObject();
    // Following an object can leave a proxy stale again, so a second pass brings the tree up to
    // date before anyone searches it.
    RebuildStale();
    // Moving leaves gradually spoils the tree's balance; one small step of repair per call spreads
    // that cost out.
    _tree.optimizeIncremental(1);
}

// Ids start at 1 and are not given out again after a removal. As new proxies go to the end and
// erasing keeps the order, the list stays sorted by id.
unsigned ColliderSet::Add(ColliderProxy& proxy) {
    _proxies.push_back(&proxy);
    return ++_lastId;
}

// The proxy must leave all three lists, or a later rebuild or walk would follow a dangling
// pointer. Its leaf in the tree is not touched here.
void ColliderSet::Remove(ColliderProxy& proxy) {
    for (auto* const list : {&_proxies, &_landscape, &_stale})
        std::erase(*list, &proxy);
}

} // namespace engine
