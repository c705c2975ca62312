#pragma once

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

#include <btBulletCollisionCommon.h>

namespace engine {

class BodyProxy;
class ColliderSet;
class Rigidbody;

/// An activated collider as the simulation holds it. Queries and triggers see every proxy by
/// itself. Bodies meet a solid one either as a part of its body or as an object of its own.
class ColliderProxy {
public:
    ColliderProxy(ColliderSet& set, Collider& collider);
    ~ColliderProxy();
    ColliderProxy(const ColliderProxy&) = delete;
    ColliderProxy& operator=(const ColliderProxy&) = delete;

    Collider& GetCollider() const { return _collider; }
    /// Counts up in the order of activation.
    unsigned Id() const { return _id; }
    int Layer() const { return _layer; }
    bool IsTrigger() const { return _collider.IsTrigger(); }
    bool IsLandscape() const { return _isLandscape; }
    /// Kinematic or not.
    const Rigidbody* Owner() const { return _owner; }
    /// Solid, and moved by no body.
    bool IsFixed() const { return _isFixed; }

    /// None for a collider without any surface.
    btCollisionShape* Shape() const { return _shape.get(); }
    btCollisionObject& Placed() { return _placed; }
    const btDbvtVolume& Volume() const { return _volume; }

    /// Has `Rebuild` called before the next use.
    void Invalidate();
    void Rebuild();
    void FollowObject();
    /// Takes it out of the way of bodies until it is rebuilt.
    void Withdraw();

    /// Whether it moved or changed since this was last asked.
    bool TakeChange() { return std::exchange(_hasChanged, false); }
    /// Those it overlaps as a trigger or whose trigger it is in.
    std::vector<ColliderProxy*> overlaps;

private:
    void Place();

    ColliderSet& _set;
    Collider& _collider;
    const unsigned _id;
    const bool _isLandscape;

    int _layer = 0;
    Vec3 _scale{};
    std::uint32_t _poseVersion = 0;
    Ref<Rigidbody> _owner;
    bool _isFixed = false;
    bool _isStale = false;
    bool _hasChanged = false;

    std::shared_ptr<btCollisionShape> _shape;
    btCollisionObject _placed;
    btDbvtVolume _volume;
    btDbvtNode* _leaf = nullptr;
    /// The body that it is a part of at the moment.
    BodyProxy* _body = nullptr;
};

} // namespace engine
