/*
 * Lets a behaviour tree branch on the unit's current order. One template does the test and copies
 * the order's point, and the named classes fix which order it looks for.
 */
#pragma once

#include "game/battle/ai/UnitTask.h"

namespace Zelkova {

/// Succeeds while the unit has that order, and makes the order's point the target position.
template <Order OrderToMatch>
class IsOrder : public UnitTask {
protected:
    virtual bool OrderMatches(Order order) const { return order == OrderToMatch; }

private:
    engine::TaskResult OnTaskTick() override {
        if (!OrderMatches(Self().CurrentOrder())) return engine::TaskResult::Failure;
        // Written only after a match, so a failed test leaves the position set by another task
        // alone.
        Board().TargetPosition = Self().CurrentOrderTargetPos();
        return engine::TaskResult::Success;
    }
};

class IsSecureObjectiveOrder : public IsOrder<Order::SecureObjective> {
    bool OrderMatches(Order order) const override {
        // Both variants lead down the same branch; they part in CheckSpotEnemy, which never
        // reports an enemy to a bullish unit.
        return order == Order::SecureObjective || order == Order::SecureObjectiveBullish;
    }
};

class IsFormationVeeOrder : public IsOrder<Order::FormationVee> {};
class IsFormationLineOrder : public IsOrder<Order::FormationLine> {};
class IsFormationColumnOrder : public IsOrder<Order::FormationColumn> {};
class IsMoveToOrder : public IsOrder<Order::MoveTo> {};
class IsHoldPositionOrder : public IsOrder<Order::HoldPosition> {};
class IsAmbushOrder : public IsOrder<Order::Ambush> {};
class IsHuntOrder : public IsOrder<Order::Hunt> {};

} // namespace Zelkova
