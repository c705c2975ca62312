#pragma once

#include "engine/core/Geometry.h"
#include "engine/scene/Component.h"
#include "engine/scene/content/Template.h"
#include "game/battle/units/ITarget.h"
#include "game/scenario/GameMode.h"
#include "game/scenario/Medal.h"
#include "game/scenario/Scenario.h"

#include <map>
#include <optional>

namespace Zelkova {

class DevicePlayerKilledNetworkMessage;
class ScenarioEndCriterion;
class ScenarioEndNetworkMessage;
class Unit;
class XpManager;

/// The match is over, and its outcome and XP are booked.
struct ScenarioEndedMessage {};

struct ScenarioAbandonedMessage {};

/// The state of one battle, and a service of its scene: the casualties, the playable area and the
/// outcome. The static flags last from one scene change to the next.
class ScenarioState : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<ScenarioState>& type);

    /// The time bonus of a win at the very start.
    static constexpr float MaxTimeBonusXp = 50.0f;

    /// Of the current match or the next.
    static GameMode GetGameMode();
    static void SetGameMode(GameMode gameMode);
    static bool IsMultiplayer() { return GetGameMode() == GameMode::Multiplayer; }
    /// The two parts in a two-player match, of which the master decides. Both are false in solo.
    static bool IsMasterClient();
    static bool IsSlaveClient();

    static bool IsDevicePlayerAlive();
    static bool IsOpponentDevicePlayerAlive();
    /// A scene change has been announced.
    static bool IsSceneLoading();
    /// The battle stops with the player's death and with a scene change.
    static bool IsBattleOn() { return IsDevicePlayerAlive() && !IsSceneLoading(); }
    /// Both platoons of a two-player match exist.
    static bool AreTeamsSpawned();
    static void SetAreTeamsSpawned(bool areSpawned);
    static bool ShotsFired();
    /// Every shot sets it; the first raises `ShotsFiredMessage`.
    static void SetShotsFired(bool shotsFired);
    static float DurationSinceShotsFired();
    /// Puts the flags back for a new scene. The game mode stays.
    static void Reset();

    static int GetOppositeForceIndex(int orig) { return orig == 0 ? 1 : 0; }

    // The battlefield

    bool IsWater() const { return _waterPlane != nullptr; }
    /// 0 without water.
    float WaterHeight() const { return _waterPlane ? _waterPlane->Position().y : 0.0f; }
    /// The player's vehicle stays above this height, unless it is 0.
    float MinAllowedElevation() const { return _minAllowedElevation; }
    /// The collider on this object, or else the middle 70 % of the terrain.
    const engine::Bounds& ScenarioBounds() const { return _scenarioBounds; }

    // This match

    /// None for a user-made scenario.
    const ScenarioPtr& CurrentScenario() const { return _scenario; }
    /// Does nothing in a scene without the player's unit.
    void RecordCasualty(const Unit& unit);
    int GetNumberOfFriendlyCasualties(TargetClassification classification) const;
    int GetNumberOfEnemyCasualties(TargetClassification classification) const;
    /// None for a draw.
    std::optional<int> WinningForceIndex() const { return _winningForceIndex; }
    void SetWinningForceIndex(std::optional<int> forceIndex) { _winningForceIndex = forceIndex; }
    int TimeBonus() const { return _timeBonus; }
    void SetTimeBonus(int xp) { _timeBonus = xp; }

    // Its end

    /// The rules are asked every ten seconds, in the order in which they were added.
    const std::vector<std::shared_ptr<ScenarioEndCriterion>>& EndCriteria() const {
        return _endCriteria;
    }
    void AddEndCritera(std::shared_ptr<ScenarioEndCriterion> newEndCriterion);
    /// Books the outcome that `WinningForceIndex` names, the medals and the XP, and raises
    /// `ScenarioEndedMessage`. A match ends once, and not at all while it is being left.
    void End();
    bool HasEnded() const { return _hasEnded; }
    /// False without the player's unit.
    bool HasDevicePlayerWon() const;
    /// The medals that this match has earned, in the scenario's order.
    std::vector<MedalPtr> AwardsEarned() const;

    // The player's career. Each setter stores its value; the first three also report the outcome.

    int NumScenariosWon() const { return _numScenariosWon; }
    void SetNumScenariosWon(int count);
    int NumScenariosLost() const { return _numScenariosLost; }
    void SetNumScenariosLost(int count);
    int NumScenariosDraw() const { return _numScenariosDraw; }
    void SetNumScenariosDraw(int count);
    int LifetimeNumCasualtiesInflicted() const { return _lifetimeNumCasualtiesInflicted; }
    void SetLifetimeNumCasualtiesInflicted(int count);
    int LifetimeNumCasualtiesSuffered() const { return _lifetimeNumCasualtiesSuffered; }
    void SetLifetimeNumCasualtiesSuffered(int count);

private:
    using CasualtyBook = std::map<TargetClassification, int>;

    void OnSettingsRead(const engine::Json& settings) override;
    void OnCreated() override;
    void OnFirstFrame() override;

    engine::Bounds MeasureBounds() const;
    engine::Routine RunMatch();
    void HandleDevicePlayerKilled();
    void HandleOpponentKilled(const DevicePlayerKilledNetworkMessage& message);
    void HandleScenarioEnd(const ScenarioEndNetworkMessage& message);
    bool IsOver() const { return _hasEnded || IsSceneLoading(); }
    void CheckEndCriteria();
    void BookOutcome();
    void JudgeMedals() const;
    void ComputeXpEarned();
    int ClaimWinCredit() const;
    void AwardTimeBonus();

    std::vector<MedalPtr> _medals;
    std::vector<std::shared_ptr<ScenarioEndCriterion>> _endCriteria;
    engine::Ref<engine::SceneObject> _waterPlane;
    float _minAllowedElevation = 0.0f;
    float _timeBonusMaxMinutes = 20.0f;
    ScenarioPtr _scenario;
    engine::TemplatePtr _vrQuitViewModel;
    engine::TemplatePtr _targetOverlayTemplate;

    CasualtyBook _friendlyCasualties;
    CasualtyBook _enemyCasualties;
    int _numScenariosWon = 0;
    int _numScenariosLost = 0;
    int _numScenariosDraw = 0;
    int _lifetimeNumCasualtiesInflicted = 0;
    int _lifetimeNumCasualtiesSuffered = 0;
    engine::Ref<XpManager> _xpManager;
    engine::Bounds _scenarioBounds;
    float _scenarioStartTime = 0.0f;
    std::optional<int> _winningForceIndex;
    int _timeBonus = 0;
    bool _hasEnded = false;
};

} // namespace Zelkova
