#pragma once

#include "engine/scene/content/Asset.h"

#include <optional>
#include <vector>

namespace Zelkova {

class ScenarioState;
class Spawner;

/// A rule that can end a match. Each match gets fresh rules.
class ScenarioEndCriterion : public engine::Asset {
public:
    static void Describe(engine::TypeBuilder<ScenarioEndCriterion>& type);

    /// Whether the match is to end now; if so, the rule has set the winner.
    virtual bool Evaluate(ScenarioState& /*state*/) { return false; }
};

class DevicePlayerKilledEndCriterion : public ScenarioEndCriterion {
public:
    bool Evaluate(ScenarioState& state) override;
};

class OpponentPlayerKilledEndCriterion : public ScenarioEndCriterion {
public:
    bool Evaluate(ScenarioState& state) override;
};

/// Only for two-player scenarios: outside a room it fires at once.
class OpponentDisconnectedEndCriterion : public ScenarioEndCriterion {
public:
    bool Evaluate(ScenarioState& state) override;
};

/// One side has no unit left, and no spawner has any to bring.
class WipedOutEndCriterion : public ScenarioEndCriterion {
public:
    bool Evaluate(ScenarioState& state) override;

private:
    /// Those that were active at the first check.
    std::optional<std::vector<engine::Ref<Spawner>>> _spawners;
};

/// The side that did not hold the victory location at the first check has taken it.
class VictoryLocationOwnedEndCriterion : public ScenarioEndCriterion {
public:
    bool Evaluate(ScenarioState& state) override;

private:
    std::optional<int> _triggerOwnedForceIndex;
};

/// Either side has taken the victory location.
class NeutralVictoryLocationClaimedEndCriterion : public ScenarioEndCriterion {
public:
    bool Evaluate(ScenarioState& state) override;
};

} // namespace Zelkova
