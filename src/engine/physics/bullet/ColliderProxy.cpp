/*
 * Places one collider in the search tree for queries and, if it is solid, also in Bullet's world,
 * either as a part of a body or as a static object. `Invalidate` only queues it; `Rebuild` then
 * withdraws it, reads its settings afresh and enters it again. `FollowObject` handles mere
 * movement without a new shape.
 */
#include "engine/physics/bullet/ColliderProxy.h"

#include "engine/physics/Rigidbody.h"
#include "engine/physics/bullet/BodyProxy.h"
#include "engine/physics/bullet/ColliderSet.h"

namespace engine {
namespace {
/// A collider may move this far before the search tree has to change.
constexpr float TreeMargin = 1.0f;
} // namespace

// `set.Add` runs before the members declared after `_id` are initialised, so it must not read
// them.
ColliderProxy::ColliderProxy(ColliderSet& set, Collider& collider)
    : _set(set), _collider(collider), _id(set.Add(*this)), _isLandscape(collider.IsLandscape()) {
    _placed.setUserPointer(&collider.Object());
    _placed.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    _placed.setActivationState(ISLAND_SLEEPING);
    Invalidate();
}

ColliderProxy::~ColliderProxy() {
    Withdraw();
    if (_leaf) _set.Tree().remove(_leaf);
    // Overlaps are noted on both sides, so the others would be left with a dangling pointer.
    for (ColliderProxy* const other : overlaps)
        std::erase(other->overlaps, this);
    _set.Remove(*this);
}

void ColliderProxy::Invalidate() {
    // The flag keeps it from being queued twice before `Rebuild`.
    if (!std::exchange(_isStale, true)) _set.MarkStale(*this);
}

void ColliderProxy::Rebuild() {
    // Must come first, as it needs the old shape and layer: on a change from layer 3 to 5, this
    // notes 3 and `Place` notes 5.
    Withdraw();
    _isStale = false;
    _layer = _collider.Object().Layer();
    _scale = _collider.Object().Scale();
    _owner = _isLandscape ? nullptr : _collider.FindAbove<Rigidbody>();
    _isFixed = !_owner && !IsTrigger();
    _shape = _collider.MakeShape(glm::abs(_scale));
    _placed.setCollisionShape(_shape.get());
    Place();

    const LayerMask others = _set.CollidingLayers(_layer);
    // Triggers stay out of Bullet's world and are found through the tree alone.
    if (!_leaf || IsTrigger() || others == 0) return;
    // A kinematic owner has no proxy, so its colliders stand as static objects.
    if (_owner && _owner->_proxy) {
        _body = _owner->_proxy.get();
        _body->AddPart(*this);
    } else {
        _set.World().addCollisionObject(&_placed, static_cast<int>(MaskOf(_layer)),
                                        static_cast<int>(others));
    }
}

void ColliderProxy::FollowObject() {
    const SceneObject& object = _collider.Object();
    if (object.Layer() != _layer) return Invalidate();
    if (_isLandscape || object.PoseVersion() == _poseVersion) return;
    // The shape was built for the old scale.
    if (object.Scale() != _scale) return Invalidate();

    Place();
    if (_body) _body->MovePart(*this);
    if (_placed.getBroadphaseHandle()) _set.World().updateSingleAabb(&_placed);
}

void ColliderProxy::Withdraw() {
    if (_isFixed) _set.NoteFixedChange(_layer);
    // The leaf stays in the tree, so queries still find the collider.
    if (_body) std::exchange(_body, nullptr)->RemovePart(*this);
    if (_placed.getBroadphaseHandle()) _set.World().removeCollisionObject(&_placed);
}

void ColliderProxy::Place() {
    const SceneObject& object = _collider.Object();
    _poseVersion = object.PoseVersion();
    _hasChanged = true;
    if (_isFixed) _set.NoteFixedChange(_layer);

    const Vec3 center = object.PointToWorld(_collider.Center());
    if (!_shape || !IsFinite(center)) {
        if (_leaf) _set.Tree().remove(std::exchange(_leaf, nullptr));
        return;
    }
    if (!_isLandscape) _placed.setWorldTransform(ToBullet(center, object.Rotation()));
    _shape->getAabb(_placed.getWorldTransform(), _volume.tMins(), _volume.tMaxs());
    // Bullet widens the box it is given by the margin when the leaf has to change; the copy keeps
    // `_volume` tight.
    btDbvtVolume padded = _volume;
    if (_leaf) {
        _set.Tree().update(_leaf, padded, TreeMargin);
    } else {
        _leaf = _set.Tree().insert(padded, this);
    }
}

} // namespace engine
