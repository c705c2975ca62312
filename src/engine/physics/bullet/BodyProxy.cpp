/*
 * Runs one Bullet body for a `Rigidbody` and keeps it in step with the scene object. `PrepareStep`
 * takes over a pose set from outside, checks the body against the ground, remembers the pose
 * before the step and applies gravity, torque and wheel forces. After the step `ShowPose` blends
 * from the remembered pose to the new one. Both begin with `FollowObject`, which tells outside
 * changes from its own by comparing the object with `_shown`. Colliders join and leave as parts,
 * and each time the body re-enters the world with their combined layers.
 */
#include "engine/physics/bullet/BodyProxy.h"

#include "engine/physics/Rigidbody.h"
#include "engine/physics/bullet/GroundShape.h"
#include "engine/physics/bullet/Simulation.h"

namespace engine {
namespace {

constexpr int ClearOfGroundMark = 1;
/// The underside is checked at points this far apart, and must clear the ground by enough that no
/// bump between them reaches it.
constexpr float HoverProbeSpacing = 1.5f;
constexpr float HoverClearance = 0.12f;
// Counts the gaps along a side, not the points: up to 8 * 1.5 = 12 m is probed, and a longer body
// never counts as hovering.
constexpr int MaxHoverProbes = 8;
/// Leaning more than 45 degrees, other sides than the underside may touch.
constexpr float MinUprightness = 0.7f;
/// World poses far from the origin differ by this much through rounding alone.
constexpr float PoseTolerance = 1e-3f;

/// 1 for each axis that is free, where `x` is the flag that freezes the first of the three.
btVector3 FreeAxes(Freeze constraints, Freeze x) {
    // Works because the three flags of a group are successive bits. With `PositionY` frozen, 4 is
    // tested against 2, 4 and 8, which gives (1, 0, 1).
    const auto isFree = [&](int axis) {
        return static_cast<unsigned>(constraints) & (static_cast<unsigned>(x) << axis) ? 0.0f
                                                                                       : 1.0f;
    };
    return {isFree(0), isFree(1), isFree(2)};
}

bool AreAlike(const btTransform& a, const btTransform& b) {
    // Two rows are enough, as the third row of a rotation follows from them.
    const btMatrix3x3 turn = a.getBasis() - b.getBasis();
    return std::max({a.getOrigin().distance2(b.getOrigin()), turn[0].length2(),
                     turn[1].length2()}) < Square(PoseTolerance);
}

} // namespace

BodyProxy::BodyProxy(Simulation& simulation, Rigidbody& owner)
    : _simulation(simulation), _owner(owner),
      _body(1.0f, nullptr, &_shape), _shown{owner.Object().Position(), owner.Object().Rotation()} {
    _body.setUserPointer(&owner.Object());
    // The body must not fall asleep, since gravity and wheel forces are applied by hand in each
    // step.
    _body.setActivationState(DISABLE_DEACTIVATION);
    MoveOriginTo(_beforeStep = _shown);
    ApplySettings();
    Rejoin();
    _simulation.Bodies().push_back(this);
}

BodyProxy::~BodyProxy() {
    // Loops over a copy, because `Withdraw` calls back into `RemovePart`, which changes `_parts`.
    // Invalidating them lets each find a new place when it is rebuilt.
    for (ColliderProxy* const part : std::vector(_parts)) {
        part->Withdraw();
        part->Invalidate();
    }
    _simulation.World().removeRigidBody(&_body);
    std::erase(_simulation.Bodies(), this);
}

void BodyProxy::ApplySettings() {
    if (_centerOfMass != _owner.CenterOfMass()) {
        // The origin has to be read with the old centre of mass and restored with the new one, or
        // the object would jump. The parts are placed relative to that centre, so they shift too.
        const Pose pose = OriginPose();
        _centerOfMass = _owner.CenterOfMass();
        MoveOriginTo(pose);
        for (const ColliderProxy* const part : _parts)
            MovePart(*part);
    }

    // Without parts a unit cube stands in, because Bullet takes a moment of 0 as one that cannot
    // be turned.
    const Vec3 size = _parts.empty() ? Vec3(1.0f) : ShapeBounds().Size();
    // Each axis gets the squares of the other two sides: 2 x 1 x 4 m at 12 kg gives (17, 20, 5).
    const Vec3 boxInertia = (SqrLength(size) - size * size) * (_owner.Mass() / 12.0f);
    _body.setMassProps(_owner.Mass(), ToBullet(_owner.InertiaTensor().value_or(boxInertia)));
    _body.updateInertiaTensor();
    _body.setFriction(_owner.Friction());

    _body.setLinearFactor(FreeAxes(_owner.Constraints(), Freeze::PositionX));
    _body.setAngularFactor(FreeAxes(_owner.Constraints(), Freeze::RotationX));
    // Bullet's factors limit only later impulses, so motion already under way along a frozen axis
    // is removed here.
    _body.setLinearVelocity(_body.getLinearVelocity() * _body.getLinearFactor());
    _body.setAngularVelocity(_body.getAngularVelocity() * _body.getAngularFactor());
}

void BodyProxy::AddPart(ColliderProxy& part) {
    _parts.push_back(&part);
    _shape.addChildShape(PoseOfPart(part), part.Shape());
    // The new part changes the box that the inertia is derived from.
    ApplySettings();
    Rejoin();
}

void BodyProxy::MovePart(const ColliderProxy& part) {
    const auto index = static_cast<int>(std::ranges::find(_parts, &part) - _parts.begin());
    const btTransform pose = PoseOfPart(part);
    // Parts that ride along with the body differ only by rounding; skipping them spares
    // recomputing the compound's bounds.
    if (!AreAlike(pose, _shape.getChildTransform(index))) _shape.updateChildTransform(index, pose);
}

// The list has to make the same swap to stay in step: taking A from A, B, C leaves C, B in both.
// The part must still hold the shape it was added with.
void BodyProxy::RemovePart(const ColliderProxy& part) {
    // Bullet fills the gap with its last child.
    *std::ranges::find(_parts, &part) = _parts.back();
    _parts.pop_back();
    _shape.removeChildShape(part.Shape());
    Rejoin();
}

void BodyProxy::PrepareStep(float seconds) {
    FollowObject();
    bool isClear = true;
    for (const ColliderProxy* const landscape : _simulation.Colliders().Landscape()) {
        const btCollisionShape* const shape = landscape->Shape();
        // Only ground is tested here; the trees are landscape too, but have another type of shape.
        if (_parts.empty() || !shape || shape->getShapeType() != TERRAIN_SHAPE_PROXYTYPE) continue;
        const HeightField& ground = static_cast<const GroundShape*>(shape)->Heights();
        if (HoversOver(ground)) continue;
        isClear = false;
        if (_body.getBroadphaseHandle()->m_collisionFilterMask & MaskOf(landscape->Layer())) {
            RiseAbove(ground);
        }
    }
    _body.setUserIndex(isClear ? ClearOfGroundMark : 0);
    // Taken after `RiseAbove`, so that the blend does not start below the ground.
    _beforeStep = OriginPose();

    _wheels.FindContacts(_simulation.Colliders(), seconds);
    _body.applyCentralImpulse(ToBullet(Physics::Gravity * (_owner.Mass() * seconds)));
    // The sum of the torques is turned into world axes and cleared, so a second step in the same
    // frame gets none of it.
    _body.applyTorqueImpulse(
        ToBullet(_beforeStep.rotation * std::exchange(_localTorque, {}) * seconds));
    // By now the velocity includes this step's gravity and torque.
    _wheels.ApplyForces(seconds);
}

void BodyProxy::ShowPose(float fraction) {
    FollowObject();
    const Pose now = OriginPose();
    SceneObject& object = _owner.Object();
    object.SetPose(Lerp(_beforeStep.position, now.position, fraction),
                   Slerp(_beforeStep.rotation, now.rotation, fraction));
    // Read back from the object rather than kept from the blend, so that rounding in `SetPose` is
    // not taken for a move by the exact comparison in `FollowObject`.
    _shown = {object.Position(), object.Rotation()};
}

bool BodyProxy::IsClearOfGround(const btCollisionObject& object) {
    return object.getUserIndex() == ClearOfGroundMark;
}

BodyProxy::Pose BodyProxy::OriginPose() const {
    const btTransform& pose = _body.getWorldTransform();
    // Undoes `MoveOriginTo`: with the centre of mass 0.5 below an upright object at height 2, the
    // body is at 1.5 and this gives 2 again.
    return {FromBullet(pose * ToBullet(-_centerOfMass)), FromBullet(pose.getRotation())};
}

void BodyProxy::MoveOriginTo(Pose pose) {
    _body.setCenterOfMassTransform(
        ToBullet(pose.position + pose.rotation * _centerOfMass, pose.rotation));
}

void BodyProxy::FollowObject() {
    const Pose set{_owner.Object().Position(), _owner.Object().Rotation()};
    const bool wasMoved = set.position != _shown.position && IsFinite(set.position);
    const bool wasTurned = set.rotation != _shown.rotation;
    if (!wasMoved && !wasTurned) return;

    Pose pose = OriginPose();
    // Setting `_beforeStep` as well makes the object jump there instead of gliding. A part that
    // was not set keeps the simulated value, not the blended one on show.
    if (wasMoved) pose.position = _beforeStep.position = set.position;
    if (wasTurned) pose.rotation = _beforeStep.rotation = set.rotation;
    MoveOriginTo(pose);
    _shown = set;
}

btTransform BodyProxy::PoseOfPart(const ColliderProxy& part) const {
    const SceneObject& body = _owner.Object();
    const Collider& collider = part.GetCollider();
    // Both poses come from the scene, so the blending that moves body and collider together
    // cancels out.
    const Vec3 offset = collider.Object().PointToWorld(collider.Center()) - body.Position();
    return ToBullet(body.DirectionToLocal(offset) - _centerOfMass,
                    Inverse(body.Rotation()) * collider.Object().Rotation());
}

Bounds BodyProxy::ShapeBounds() const {
    btVector3 min, max;
    _shape.getAabb(btTransform::getIdentity(), min, max);
    return {FromBullet(min), FromBullet(max)};
}

// A body collides with whatever any of its parts does, and Bullet takes that only on joining.
void BodyProxy::Rejoin() {
    // Parts on layers 3 and 5 give 8 | 32 = 40. Without parts both masks stay 0 and the body meets
    // nothing.
    LayerMask own = 0;
    LayerMask others = 0;
    for (const ColliderProxy* const part : _parts) {
        own |= MaskOf(part->Layer());
        others |= _simulation.Colliders().CollidingLayers(part->Layer());
    }
    if (_body.isInWorld()) _simulation.World().removeRigidBody(&_body);
    _simulation.World().addRigidBody(&_body, static_cast<int>(own), static_cast<int>(others));
}

// The ground has no thickness: a body whose middle got below it would be pushed out downward.
void BodyProxy::RiseAbove(const HeightField& ground) {
    const Bounds bounds = ShapeBounds();
    const Vec3 middle = FromBullet(_body.getWorldTransform() * ToBullet(bounds.Center()));
    const float depth = ground.HeightAt(middle) - middle.y;
    if (depth <= 0.0f || !ground.Contains(middle)) return;
    // With the ground at 10, the middle at 9.4 and `Extents().y` at 0.5, it rises by 1.1 and the
    // middle ends at 10.5.
    _body.translate(ToBullet(Axis::Up * (depth + bounds.Extents().y)));
    _body.setLinearVelocity(_body.getLinearVelocity() * ToBullet(Flat(Vec3(1.0f))));
}

bool BodyProxy::HoversOver(const HeightField& ground) const {
    const btTransform& pose = _body.getWorldTransform();
    const Bounds bounds = ShapeBounds();
    const Vec3 size = bounds.Size();
    // Rounding up keeps the points within the spacing: 4.2 m by 1.8 m gives 3 and 2 gaps, so 4 x 3
    // points, 1.4 m and 0.9 m apart.
    const Int2 gaps{CeilToInt(size.x / HoverProbeSpacing), CeilToInt(size.z / HoverProbeSpacing)};
    // This element is the height of the body's up axis, the cosine of its lean.
    if (pose.getBasis()[1].y() < MinUprightness || std::max(gaps.x, gaps.y) > MaxHoverProbes) {
        return false;
    }
    for (int z = 0; z <= gaps.y; ++z) {
        for (int x = 0; x <= gaps.x; ++x) {
            const Vec3 local = bounds.min + FromGround(ToGround(size) * Vec2(x, z) / Vec2(gaps));
            const Vec3 point = FromBullet(pose * ToBullet(local));
            if (point.y - ground.HeightAt(point) < HoverClearance) return false;
        }
    }
    return true;
}

} // namespace engine
