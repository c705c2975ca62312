#pragma once

#include "game/battle/units/ISteerable.h"
#include "game/battle/vehicles/VehicleComponent.h"

namespace engine {
class NavigationAgent;
}

namespace Zelkova {

/// Drives a vehicle that the player does not. Its navigation agent never moves the hull: it runs
/// ahead along the path, and the driver chases it with throttle and steering.
class Driver : public CrewMember, public ISteerable {
public:
    static void Describe(engine::TypeBuilder<Driver>& type);

    bool Face(engine::Vec3 targetPos, ITarget* target) override;
    void MoveTo(engine::Vec3 targetPos) override;
    void Stop() override;
    /// Only stored: a driver knows one pace.
    bool ForceMoveFast() const override { return _forceMoveFast; }
    void SetForceMoveFast(bool isForced) override { _forceMoveFast = isForced; }

private:
    void OnFirstFrame() override;
    void OnFrame() override;
    void Die() override;
    void HandlePlayerKilled();

    engine::SceneObject& Hull() const;
    void SetInputs(float throttle, float steering);
    void HoldAgentAtHull();
    /// With `forceTurn` it turns however little is left.
    void FaceToward(engine::Vec3 point, bool forceTurn);
    engine::Vec3 LeashAgent();
    void FollowPath();

    /// An agent faster than this, in metres a second, is followed with more throttle.
    float _halfSpeed = 4.0f;

    engine::Ref<engine::NavigationAgent> _agent;
    /// These two are zero for none.
    engine::Vec3 _currentDestination{};
    engine::Vec3 _facePosition{};
    bool _isPivotTurnCorrecting = false;
    bool _forceMoveFast = false;
};

} // namespace Zelkova
