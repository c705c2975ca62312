/*
 * Carries, drives, brakes and steers a body on wheels that are rays rather than rolling shapes.
 * FindContacts probes the ground under each wheel and works out its load and drive, and
 * ApplyForces turns these contacts into impulses, so it must follow FindContacts within the same
 * step. Suspension and drive act directly, while brakes and side grip are limited impulses solved
 * together, since they all act on the one body.
 */
#include "engine/physics/bullet/WheelSolver.h"

#include "engine/physics/Rigidbody.h"
#include "engine/physics/bullet/ColliderSet.h"
#include "engine/physics/bullet/Conversions.h"
#include "engine/physics/bullet/ShapeRays.h"

namespace engine {
namespace {

/// A wheel's ray starts this far above its middle, so that it still finds the ground when the
/// vehicle was put down level on a slope.
constexpr float ProbeHeight = 1.0f;
/// The wheels share the body, so each one's impulse changes what the others have to do.
constexpr int GripIterations = 8;

} // namespace

void WheelSolver::FindContacts(ColliderSet& colliders, float seconds) {
    if (std::exchange(_isStale, false)) FindWheels();
    // The list is rebuilt only when marked stale, so wheels that were destroyed or disabled since
    // then are dropped here, before anything uses them.
    std::erase_if(_mounts, [](const Mount& mount) {
        return !mount.wheel || !mount.wheel->IsActiveAndEnabled();
    });
    _contacts.clear();
    if (_mounts.empty()) return;

    GatherSurfaces(colliders);
    for (const Mount& mount : _mounts) {
        if (const std::optional<Contact> contact = Probe(mount, colliders)) {
            _contacts.push_back(*contact);
        } else {
            // With no ground in reach the wheel hangs at its lowest point, and no ground speed is
            // passed on.
            mount.wheel->Roll(std::nullopt, -mount.wheel->_sag, seconds);
        }
    }
}

void WheelSolver::ApplyForces(float seconds) {
    _grips.clear();
    for (const Contact& contact : _contacts) {
        const WheelCollider& wheel = *contact.wheel;
        // Multiplying by the time turns the forces into impulses. They go in before SolveGrips
        // reads the body's velocities.
        Push(_body, (contact.normal * contact.load + contact.forward * contact.drive) * seconds,
             contact.arm);
        // Torque over radius is the force at the ground, and the tyre can pass on no more than its
        // grip times its load. A torque of 600 on a radius of 0.3 asks for 2000, but grip 1.2
        // under a load of 1500 allows only 1800.
        const float brake =
            std::min(wheel._brakeTorque / wheel._radius, wheel._forwardGrip * contact.load);
        AddGrip(contact.forward, contact.arm, brake * seconds);
        // The cross product of the normal and the forward direction points sideways along the
        // ground.
        AddGrip(contact.normal.cross(contact.forward), contact.arm,
                wheel._sideGrip * contact.load * seconds);
    }
    SolveGrips();
    // A second loop, because the speeds are right only after all grips have been solved.
    for (const Contact& contact : _contacts) {
        const float speed = _body.getVelocityInLocalPoint(contact.arm).dot(contact.forward);
        contact.wheel->Roll(speed, contact.rise, seconds);
    }
}

void WheelSolver::FindWheels() {
    const SceneObject& object = _owner.Object();
    _mounts.clear();
    for (WheelCollider* const wheel : object.FindAllBelow<WheelCollider>()) {
        // A wheel below another Rigidbody further down belongs to that body.
        if (wheel->FindAbove<Rigidbody>() != &_owner) continue;
        const Vec3 offset = object.DirectionToLocal(wheel->Object().Position() - object.Position());
        _mounts.push_back({wheel, ToBullet(offset)});
    }
}

// One search serves all wheels. Its sphere around the centre of mass is wide enough for the
// longest ray, whichever way the body is turned.
void WheelSolver::GatherSurfaces(ColliderSet& colliders) {
    float reach = 0.0f;
    for (const Mount& mount : _mounts) {
        const float arm = mount.offset.distance(ToBullet(_owner.CenterOfMass()));
        reach = std::max(reach, arm + ProbeHeight + mount.wheel->_radius + mount.wheel->_sag);
    }
    colliders.Gather(btDbvtVolume::FromCR(_body.getCenterOfMassPosition(), reach), _surfaces);
    // Trees are the only compounds, and nothing drives on them.
    std::erase_if(_surfaces, [](const ColliderProxy* surface) {
        return !surface->IsFixed() || surface->Shape()->isCompound();
    });
}

std::optional<WheelSolver::Contact> WheelSolver::Probe(const Mount& mount,
                                                       const ColliderSet& colliders) const {
    WheelCollider& wheel = *mount.wheel;
    const btTransform& pose = _body.getWorldTransform();
    const Vec3 up = FromBullet(pose.getBasis().getColumn(1));
    // The offsets count from the object's origin, but Bullet's pose sits at the centre of mass, so
    // the difference is taken off first.
    const Vec3 middle = FromBullet(pose * (mount.offset - ToBullet(_owner.CenterOfMass())));
    const Ray ray{middle + up * ProbeHeight, -up};

    // At this distance the wheel is at rest height. The ray reaches further by the sag, so a wheel
    // can follow ground that drops away. With radius 0.35 and sag 0.1, rest is 1.35 and the reach
    // 1.45; ground at 1.30 gives a rise of 0.05.
    const float restDistance = ProbeHeight + wheel._radius;
    std::optional<SurfaceHit> ground;
    for (ColliderProxy* const surface : _surfaces) {
        if (!colliders.LayersCollide(wheel.Object().Layer(), surface->Layer())) continue;
        const auto hit = CastRay(*surface->Shape(), surface->Placed().getWorldTransform(), ray,
                                 ground ? ground->distance : restDistance + wheel._sag);
        if (hit) ground = hit;
    }
    if (!ground) return std::nullopt;

    const float steer = wheel._steerAngle * DegToRad;
    const Vec3 heading =
        FromBullet(pose.getBasis() * btVector3(std::sin(steer), 0, std::cos(steer)));
    Contact contact{.wheel = &wheel,
                    .arm = ToBullet(ray.At(ground->distance)) - pose.getOrigin(),
                    .normal = ToBullet(ground->normal),
                    .forward = ToBullet(Normalized(ProjectOnPlane(heading, ground->normal))),
                    .rise = std::min(restDistance - ground->distance, wheel._travel)};
    const btVector3 velocity = _body.getVelocityInLocalPoint(contact.arm);

    // A mass m on a spring k sags by m g / k, and 2 sqrt(k m) damps it critically.
    const float mass = _owner.Mass() / static_cast<float>(_mounts.size());
    const float stiffness = mass * -Physics::Gravity.y / wheel._sag;
    const float damping = wheel._dampingRatio * 2.0f * std::sqrt(stiffness * mass);
    // At zero rise the spring carries just its share of the weight, and at a rise of minus the sag
    // it carries nothing. The lower bound stops the damper from pulling the body down when it
    // leaves the ground quickly.
    contact.load = std::max(
        stiffness * (contact.rise + wheel._sag) - damping * velocity.dot(contact.normal), 0.0f);

    const float traction = wheel._forwardGrip * contact.load;
    // Drag works against the motor, and the tyre's grip limits their sum in both directions.
    contact.drive = std::clamp(wheel._motorTorque / wheel._radius -
                                   wheel._rollingDrag * velocity.dot(contact.forward),
                               -traction, traction);
    return contact;
}

void WheelSolver::AddGrip(const btVector3& direction, const btVector3& arm, float limit) {
    const btVector3 lever = arm.cross(direction);
    const btVector3 spin = _body.getInvInertiaTensorWorld() * lever * _body.getAngularFactor();
    // This is the speed that a unit impulse along the direction adds at the contact, from pushing
    // and turning the body together. Its inverse is the mass that the grip has to stop.
    const float mobility =
        _body.getInvMass() * direction.dot(direction * _body.getLinearFactor()) + spin.dot(lever);
    // A wheel that isn't braking has a limit of zero and needs no grip. The second test avoids
    // dividing by almost nothing when the body cannot move along this direction.
    if (limit <= 0.0f || mobility <= SIMD_EPSILON * _body.getInvMass()) return;
    _grips.push_back({direction, lever, spin, 1.0f / mobility, limit});
}

// Each grip in turn takes the impulse that would stop its wheel's sliding, as far as its limit
// allows. So brakes and side grip can end a motion but never reverse it.
void WheelSolver::SolveGrips() {
    const btVector3 inverseMass = _body.getLinearFactor() * _body.getInvMass();
    btVector3 velocity = _body.getLinearVelocity();
    btVector3 spin = _body.getAngularVelocity();
    for (int iteration = 0; iteration < GripIterations; ++iteration) {
        for (Grip& grip : _grips) {
            const float slip = velocity.dot(grip.direction) + spin.dot(grip.lever);
            // The limit holds for the sum over all iterations, not for one correction, so a later
            // pass can also take back what an earlier one gave too much. With 8 applied, a limit
            // of 10 and 5 more wanted, the total becomes 10 and only 2 are added.
            const float total =
                std::clamp(grip.applied - slip * grip.effectiveMass, -grip.limit, grip.limit);
            const float impulse = total - std::exchange(grip.applied, total);
            velocity += grip.direction * inverseMass * impulse;
            spin += grip.spin * impulse;
        }
    }
    // The loop works on copies, so the body takes on the result only once, after the last
    // iteration.
    _body.setLinearVelocity(velocity);
    _body.setAngularVelocity(spin);
}

} // namespace engine
