#pragma once

#include "engine/scene/Component.h"
#include "game/battle/units/Order.h"

#include <limits>

namespace Zelkova {

class Unit;

/// A squad: the units below this object when it first has children. Only the leader gets the
/// squad's order; the others follow it in formation, or lie in ambush with it.
class UnitGroup : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<UnitGroup>& type);

    /// The leader's order, or `HoldPosition` without a leader.
    Order CurrentOrder() const;
    void SetCurrentOrder(Order order);
    /// The order that it takes when its ambush is sprung.
    Order FallbackOrder() const { return _fallbackOrder; }
    void SetFallbackOrder(Order order) { _fallbackOrder = order; }
    /// The marker whose position each new leader takes as its order's point.
    engine::SceneObject* GroupOrderTargetPos() const { return _groupOrderTargetPos; }
    void SetGroupOrderTargetPos(engine::SceneObject* marker) { _groupOrderTargetPos = marker; }

    Unit* Leader() const { return _leader; }
    std::vector<Unit*> Members() const;
    /// How far the last follower that is under way has left to go. Measured every few seconds.
    float MaxStragglerDistance();

    /// From now on the squad no longer changes its formation by itself.
    void SetFormation(Order formationOrder);
    /// Gives the followers their orders and their formation afresh.
    void FallIn();
    void NominateLeader();
    void HandleUnitImmobilized(const Unit& unit);

    /// For authors: sets the squad on the ground and warns of each member that can see the player.
    void Ground();

private:
    void OnFirstFrame() override;
    engine::Routine Muster();
    void HandleShotsFired();

    Order _groupOrder = Order::SecureObjective;
    Order _fallbackOrder = Order::HoldPosition;
    engine::Ref<engine::SceneObject> _groupOrderTargetPos;
    bool _isDevicePlayerGroup = false;
    std::vector<engine::Ref<Unit>> _units;
    engine::Ref<Unit> _leader;
    Order _currentFormation = Order::FormationColumn;
    bool _isFormationOverridden = false;
    float _maxStragglerDistanceComputedTime = std::numeric_limits<float>::lowest();
    float _maxStragglerDistance = 0.0f;
};

} // namespace Zelkova
