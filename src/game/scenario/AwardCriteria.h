#pragma once

#include "engine/scene/content/Asset.h"

namespace Zelkova {

class ScenarioState;

/// Decides whether a match has earned a medal. Each match gets fresh rules.
class AwardCriterion : public engine::Asset {
public:
    static void Describe(engine::TypeBuilder<AwardCriterion>& type);

    bool IsReadyToClaim() const { return _isReadyToClaim; }
    void SetIsReadyToClaim(bool isReady) { _isReadyToClaim = isReady; }

    /// Judges a solo match that the player has survived, once its outcome is booked.
    virtual void ProcessScenarioEnd(const ScenarioState& /*scenarioState*/) { Load(); }
    /// Reads what the rule remembers of earlier matches.
    virtual void Load() {}

private:
    bool _isReadyToClaim = false;
};

/// The player's side has lost nobody.
class AwardNoCasualtiesCriterion : public AwardCriterion {
public:
    void ProcessScenarioEnd(const ScenarioState& scenarioState) override;
};

/// So many more casualties inflicted, over all matches. All rules of this kind share one stored
/// count, so only one medal should use it.
class AwardNumInflictedCriterion : public AwardCriterion {
public:
    static void Describe(engine::TypeBuilder<AwardNumInflictedCriterion>& type);

    void ProcessScenarioEnd(const ScenarioState& scenarioState) override;
    void Load() override;

    int numCasualtiesToEarn = 0;

private:
    int _numCasualtiesLastEarned = 0;
};

/// This match was won, and made the number of wins a multiple of `numWinsToEarn`.
class AwardNumWinsCriterion : public AwardCriterion {
public:
    static void Describe(engine::TypeBuilder<AwardNumWinsCriterion>& type);

    void ProcessScenarioEnd(const ScenarioState& scenarioState) override;

    int numWinsToEarn = 1;

private:
    void OnSettingsRead(const engine::Json& settings) override;
};

} // namespace Zelkova
