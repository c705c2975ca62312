#include "engine/navigation/NavigationAgent.h"

#include "engine/navigation/Crowd.h"
#include "engine/navigation/Navigation.h"
#include "engine/navigation/Route.h"
#include "engine/scene/World.h"
#include "engine/scene/reflection/TypeBuilder.h"

namespace engine {
namespace {

constexpr float Acceleration = 12.0f;
/// Gentle enough for a vehicle that follows its agent to stop with it.
constexpr float Braking = 3.5f;
constexpr float TurnRate = 360.0f;
constexpr float ArrivedDistance = 0.1f;
/// Nearer to a corner than this, it looks for the next one every step.
constexpr float CornerDistance = 1.5f;
constexpr float SecondsBetweenShortCuts = 0.5f;

/// It begins to give way this long before it would touch another agent.
constexpr float LookAheadSeconds = 1.5f;
/// The tangent of the largest swerve.
constexpr float MaxSwerve = 1.2f;
/// A walker backs off at its full speed when another has taken this share of the room between them.
constexpr float FullJostleOverlap = 0.2f;
/// Jostling takes no more than this share of a walker's headway, so nobody is held up for good.
constexpr float MaxJostleDelay = 0.8f;
/// How far around a taken destination latecomers gather.
constexpr float GatheringRadius = 3.0f;
/// Metres beyond where those that count can stand, against rounding.
constexpr float ReachMargin = 1.0f;

} // namespace

void NavigationAgent::Describe(TypeBuilder<NavigationAgent>& type) {
    type.Setting("kind", &NavigationAgent::_kind)
        .Setting("speed", &NavigationAgent::_speed)
        .Setting("radius", &NavigationAgent::_radius);
}

NavigationAgent::NavigationAgent() = default;
NavigationAgent::~NavigationAgent() = default;

void NavigationAgent::OnActivated() {
    _position = ToGround(Object().Position());
    World::Get<Navigation>()._agents.push_back(this);
}

void NavigationAgent::OnDeactivated() {
    LeaveMesh();
    std::erase(World::Get<Navigation>()._agents, this);
}

bool NavigationAgent::EnterMesh() {
    if (_route) return true;
    NavigationMesh* const mesh =
        IsActiveAndEnabled() ? World::Get<Navigation>().MeshOf(_kind) : nullptr;
    _objectPosition = ToGround(Object().Position());
    const auto start = mesh ? mesh->Nearest(_objectPosition, Route::Reach) : std::nullopt;
    if (!start) return false;

    _route = std::make_unique<Route>(*mesh, *start);
    _position = _route->Position();
    return true;
}

void NavigationAgent::LeaveMesh() {
    _route.reset();
    _velocity = {};
}

bool NavigationAgent::IsRouteOutdated() {
    return _route && _route->IsOutdated();
}

bool NavigationAgent::RenewRoute() {
    if (IsRouteOutdated()) {
        if (!_autoRepath) ResetPath();
        if (!_route->Renew()) LeaveMesh();
    }
    return _route != nullptr;
}

bool NavigationAgent::SetDestination(Vec3 destination) {
    return EnterMesh() && RenewRoute() && _route->Plan(ToGround(destination));
}

void NavigationAgent::ResetPath() {
    if (_route) _route->DropPath();
    _velocity = {};
}

bool NavigationAgent::HasPath() const {
    return _route && _route->HasPath();
}

float NavigationAgent::RemainingDistance() const {
    return _route ? _route->RemainingDistance() : 0.0f;
}

Vec3 NavigationAgent::NextPosition() const {
    if (!_route) return Object().Position();
    const Vec3 point = FromGround(_position);
    return point + Axis::Up * _route->Mesh().Ground().HeightAt(point);
}

void NavigationAgent::SetNextPosition(Vec3 position) {
    if (ToGround(position) == _position || !IsFinite(position) || !RenewRoute()) return;
    _route->Follow(ToGround(position));
    _position = _route->Position();
}

void NavigationAgent::Warp(Vec3 position) {
    LeaveMesh();
    Object().SetPosition(position);
}

void NavigationAgent::Step(float seconds, Crowd& crowd) {
    if (!RenewRoute()) {
        _position = ToGround(Object().Position());
        return;
    }

    if (const Vec2 place = ToGround(Object().Position());
        _updatesPosition && Length(place - _objectPosition) > ArrivedDistance) {
        _objectPosition = place;
        _route->Follow(place);
    }
    _position = _route->Position();
    if (!_route->HasPath()) {
        _velocity = {};
        return;
    }
    // Those beyond the farthest that it gives way to or makes room for do not count.
    const float reach = 2.0f * (_radius + crowd.LargestRadius()) +
                        std::abs(_speed) * LookAheadSeconds + ReachMargin;
    Advance(seconds, crowd.Near(_position, reach));
    MoveObject(seconds);
}

void NavigationAgent::Advance(float seconds, std::span<NavigationAgent* const> agents) {
    _secondsToShortCut -= seconds;
    if (_secondsToShortCut <= 0.0f) {
        _secondsToShortCut = SecondsBetweenShortCuts;
        TakeShortCuts();
    } else if (!_route->IsOnLastLeg() &&
               Length(_route->NextCorner() - _position) < CornerDistance) {
        _route->FindCorner();
    }

    const float remaining = _route->RemainingDistance();
    if (remaining <= ArrivedDistance || IsDestinationTaken(agents)) {
        ResetPath();
        return;
    }

    // From a speed v it takes v^2 / 2b metres to stop.
    const float speed = std::min(_speed, std::sqrt(2.0f * Braking * remaining));
    const Vec2 wanted = SteerAround(Normalized(_route->NextCorner() - _position), agents) * speed;
    _velocity = ToGround(MoveTowards(Velocity(), FromGround(wanted), Acceleration * seconds));
    const Vec3 motion = FromGround(_velocity + Jostle(agents));
    _route->Slide(_position +
                  ToGround(ClampLength(motion, std::max(_speed, Length(_velocity)))) * seconds);
    _position = _route->Position();
}

void NavigationAgent::TakeShortCuts() {
    _route->Straighten();
    // A path along the very edge of its polygons can lead back to a corner that was overshot.
    const Vec2 corner = _route->NextCorner();
    const bool isNear = !_route->IsOnLastLeg() && Length(corner - _position) < CornerDistance;
    const bool isLingering = isNear && _nearCorner == corner;
    _nearCorner = isNear ? std::optional(corner) : std::nullopt;
    if (isLingering) _route->Renew();
}

Vec2 NavigationAgent::SteerAround(Vec2 direction, std::span<NavigationAgent* const> agents) const {
    const Vec2 right{direction.y, -direction.x};
    const float lookAhead = std::min(_speed * LookAheadSeconds, _route->RemainingDistance());
    float swerve = 0.0f;
    for (const NavigationAgent* const other : agents) {
        const Vec2 offset = other->_position - _position;
        const float room = _radius + other->_radius;
        const float ahead = glm::dot(offset, direction);
        const float aside = glm::dot(offset, right);
        if (ahead <= 0.0f || ahead > room + lookAhead || std::abs(aside) >= room) continue;
        // Walkers give way to vehicles, and not the other way round.
        if (_kind == AgentKind::Vehicle && other->_kind != _kind) continue;

        const float nearness = 1.0f - InverseLerp(room, room + lookAhead, ahead);
        swerve -= Sign(aside) * std::sqrt(1.0f - std::abs(aside) / room) * nearness;
    }
    return Normalized(direction + right * std::clamp(swerve, -1.0f, 1.0f) * MaxSwerve);
}

Vec2 NavigationAgent::Jostle(std::span<NavigationAgent* const> agents) const {
    if (_kind != AgentKind::Walker) return {};
    Vec2 push{};
    for (const NavigationAgent* const other : agents) {
        const Vec2 away = _position - other->_position;
        const float room = _radius + other->_radius;
        if (other->_kind != _kind || SqrLength(away) >= Square(room)) continue;
        push += Normalized(away) * ((1.0f - Length(away) / room) / FullJostleOverlap);
    }
    push *= _speed;

    const Vec2 forward = Normalized(_velocity);
    const float excessDelay = -glm::dot(push, forward) - MaxJostleDelay * Length(_velocity);
    return push + forward * std::max(excessDelay, 0.0f);
}

bool NavigationAgent::IsDestinationTaken(std::span<NavigationAgent* const> agents) const {
    if (_kind != AgentKind::Walker || RemainingDistance() > GatheringRadius) return false;
    const Vec2 ahead = _route->NextCorner() - _position;
    return std::ranges::any_of(agents, [&](const NavigationAgent* other) {
        const Vec2 offset = other->_position - _position;
        return other->_kind == _kind && !other->HasPath() &&
               Length(offset) < _radius + other->_radius && glm::dot(offset, ahead) > 0.0f;
    });
}

void NavigationAgent::MoveObject(float seconds) {
    SceneObject& object = Object();
    Vec3 position = object.Position();
    Quat rotation = object.Rotation();
    if (_updatesPosition) {
        // An object that began beside the mesh hurries onto it instead of jumping.
        position = MoveTowards(Flat(position), FromGround(_position),
                               2.0f * std::max(_speed, Length(_velocity)) * seconds);
        position.y = _route->Mesh().Ground().HeightAt(position);
        _objectPosition = ToGround(position);
    }
    if (_updatesRotation && !IsZero(Velocity())) {
        rotation = RotateTowards(rotation, LookRotation(Velocity()), TurnRate * seconds);
    }
    if (_updatesPosition || _updatesRotation) object.SetPose(position, rotation);
}

} // namespace engine
