/*
 * Works out which contacts and trigger overlaps are new or over, and passes that on to listeners.
 * FindContacts compares Bullet's manifolds with the pairs of its previous call, while FindOverlaps
 * compares what a changed collider touches now with the list kept on its proxy. Both only queue
 * their news; Announce empties the queues and calls the hooks. The queues hold Refs, which are
 * tested before use because an object may be gone by then.
 */
#include "engine/physics/bullet/Encounters.h"

#include "engine/core/Log.h"

namespace engine {
namespace {

// Comparing the objects also rejects the proxy itself, which its own box search finds. Two
// colliders without an owner may overlap, but two with the same owner may not. Only b is checked
// for landscape, because FindOverlaps never passes landscape as a.
bool CanOverlap(const ColliderProxy& a, const ColliderProxy& b, const ColliderSet& colliders) {
    return (a.IsTrigger() || b.IsTrigger()) && !b.IsLandscape() &&
           colliders.LayersCollide(a.Layer(), b.Layer()) &&
           &a.GetCollider().Object() != &b.GetCollider().Object() &&
           (!a.Owner() || a.Owner() != b.Owner());
}

bool Holds(const std::vector<ColliderProxy*>& proxies, const ColliderProxy* proxy) {
    return std::ranges::find(proxies, proxy) != proxies.end();
}

/// Calls `hook` on each listener of `object`, for as long as `other` exists.
template <class Listener, class Other>
void Tell(const SceneObject& object, void (Listener::*hook)(Other&), const Ref<Other>& other) {
    const std::vector<Listener*> found = object.FindAll<Listener>();
    // The raw pointers become Refs before the first call, since one hook may destroy listeners
    // that are still to come.
    for (const Ref<Listener>& listener : std::vector<Ref<Listener>>(found.begin(), found.end())) {
        // The try block sits inside the loop, so an exception costs one listener its call and the
        // rest still get theirs.
        try {
            if (listener && other) (listener.Get()->*hook)(*other);
        } catch (const std::exception& exception) {
            Log::Error("Exception in a physics listener: {}", exception.what());
        }
    }
}

} // namespace

void Encounters::FindOverlaps(ColliderSet& colliders) {
    for (ColliderProxy* const proxy : colliders.All()) {
        if (proxy->TakeChange() && !proxy->IsLandscape()) UpdateOverlaps(*proxy, colliders);
    }
}

void Encounters::UpdateOverlaps(ColliderProxy& proxy, ColliderSet& colliders) {
    _touching.clear();
    // Without a shape, or on a layer that collides with nothing, the list stays empty, and so all
    // earlier overlaps end below.
    if (proxy.Shape() && colliders.CollidingLayers(proxy.Layer()) != 0) {
        colliders.Gather(proxy.Volume(), _touching);
    }
    std::erase_if(_touching, [&](ColliderProxy* other) {
        return !CanOverlap(proxy, *other, colliders) ||
               !colliders.Touch(proxy.Placed(), other->Placed());
    });
    std::ranges::sort(_touching, {}, &ColliderProxy::Id);

    // An overlap is stored on both proxies. Updating the other side here means that, if it has
    // changed too, its own turn finds the pair settled and does not report it again.
    for (ColliderProxy* const other : proxy.overlaps) {
        if (Holds(_touching, other)) continue;
        std::erase(other->overlaps, &proxy);
        _overlapNews.push_back({&proxy.GetCollider(), &other->GetCollider(), false});
    }
    for (ColliderProxy* const other : _touching) {
        if (Holds(proxy.overlaps, other)) continue;
        other->overlaps.push_back(&proxy);
        _overlapNews.push_back({&proxy.GetCollider(), &other->GetCollider(), true});
    }
    // Only now may the old list go, because both loops above compare against it.
    proxy.overlaps = _touching;
}

void Encounters::FindContacts(btDispatcher& dispatcher) {
    const std::vector<Contact> before = std::exchange(_contacts, {});
    for (int index = 0; index < dispatcher.getNumManifolds(); ++index) {
        const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(index);
        // Bullet keeps a manifold while two objects are merely near each other, so one without
        // points is no contact.
        if (manifold.getNumContacts() == 0) continue;
        auto* const a = static_cast<SceneObject*>(manifold.getBody0()->getUserPointer());
        auto* const b = static_cast<SceneObject*>(manifold.getBody1()->getUserPointer());
        const auto isThisPair = [=](const Contact& known) {
            return (known.first == a && known.second == b) ||
                   (known.first == b && known.second == a);
        };
        // Two objects can share several manifolds, in either order, yet they count as one contact.
        if (std::ranges::any_of(_contacts, isThisPair)) continue;
        _contacts.emplace_back(a, b);
        // Only a contact's beginning is news; a pair that is missing this time drops out silently.
        if (std::ranges::none_of(before, isThisPair)) _contactNews.emplace_back(a, b);
    }
}

void Encounters::Announce() {
    // The queue is emptied before the first hook runs, so news that arrives during the calls waits
    // for the next Announce. If either collider is gone, neither side is told, because Tell needs
    // both.
    for (const auto& [a, b, hasBegun] : std::exchange(_overlapNews, {})) {
        const auto hook =
            hasBegun ? &OverlapListener::OnOverlapBegin : &OverlapListener::OnOverlapEnd;
        if (a) Tell(a->Object(), hook, b);
        if (b) Tell(b->Object(), hook, a);
    }
    for (const auto& [a, b] : std::exchange(_contactNews, {})) {
        if (a) Tell(*a, &ContactListener::OnContact, b);
        if (b) Tell(*b, &ContactListener::OnContact, a);
    }
}

} // namespace engine
