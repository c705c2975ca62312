#pragma once

#include "engine/navigation/AgentKind.h"
#include "engine/scene/Component.h"

#include <optional>
#include <span>

namespace engine {

class Crowd;
class Route;

/// A point that finds its way over the navigation mesh and steers around other agents. It takes its
/// object along, or with position updates off runs ahead of it for something else to follow. While
/// it is disabled or far off the mesh, it has no path and ignores destinations.
class NavigationAgent : public Component {
public:
    static void Describe(TypeBuilder<NavigationAgent>& type);

    NavigationAgent();
    ~NavigationAgent() override;

    AgentKind Kind() const { return _kind; }
    float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }
    Vec3 Velocity() const { return {_velocity.x, 0.0f, _velocity.y}; }

    void SetUpdatesPosition(bool updates) { _updatesPosition = updates; }
    void SetUpdatesRotation(bool updates) { _updatesRotation = updates; }
    /// Without it, a path that an obstacle breaks is dropped.
    void SetAutoRepath(bool repaths) { _autoRepath = repaths; }

    /// Plans at once, to the point or as near as the mesh leads. Returns whether it could.
    bool SetDestination(Vec3 destination);
    void ResetPath();
    /// False again on arrival.
    bool HasPath() const;
    /// Along the path; 0 without one.
    float RemainingDistance() const;

    /// Where it is on the mesh. Setting it keeps the path.
    Vec3 NextPosition() const;
    void SetNextPosition(Vec3 position);
    /// Puts it and its object there, without a path.
    void Warp(Vec3 position);

private:
    friend class Crowd;
    friend class Navigation;

    void OnActivated() override;
    void OnDeactivated() override;

    /// Returns whether it is on the mesh.
    bool EnterMesh();
    void LeaveMesh();
    bool IsRouteOutdated();
    /// Catches up with changes to the mesh; returns whether it is still on it.
    bool RenewRoute();
    void Step(float seconds, Crowd& crowd);
    void Advance(float seconds, std::span<NavigationAgent* const> agents);
    void TakeShortCuts();
    Vec2 SteerAround(Vec2 direction, std::span<NavigationAgent* const> agents) const;
    /// The velocity with which a walker makes room for those it touches.
    Vec2 Jostle(std::span<NavigationAgent* const> agents) const;
    /// Whether a walker has run into one who already stands at or near its destination.
    bool IsDestinationTaken(std::span<NavigationAgent* const> agents) const;
    void MoveObject(float seconds);

    AgentKind _kind = AgentKind::Walker;
    float _speed = 3.5f;
    /// The room that other agents leave it.
    float _radius = 0.5f;

    bool _updatesPosition = true;
    bool _updatesRotation = true;
    bool _autoRepath = true;
    std::unique_ptr<Route> _route;
    /// These two are as seen from above.
    Vec2 _position{};
    Vec2 _velocity{};
    /// Where it left its object, to tell when something else has moved that.
    Vec2 _objectPosition{};
    float _secondsToShortCut = 0.0f;
    /// The corner that it was close to when it last looked for short cuts.
    std::optional<Vec2> _nearCorner;
};

} // namespace engine
