/*
 * Drives the panel that closes a battle, the rows for its medals and the popup for a new level. On
 * its first frame the report notes the player's level and XP as a baseline and hides. When the
 * scenario ends it copies the losses, works out the XP gained, grants the medals, tells the rest
 * of the game and opens in front of the camera. Activation then starts two routines side by side,
 * one counting the XP up and one revealing the medals. The screen reads all this through the
 * described properties, so a changed field shows once its name has been raised.
 */
#include "game/screens/battle/AfterActionReport.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Text.h"
#include "engine/render/assets/Texture.h"
#include "engine/scene/reflection/TypeBuilder.h"
#include "game/battle/Common.h"
#include "game/battle/units/Unit.h"
#include "game/input/Easing.h"
#include "game/net/NetworkManager.h"
#include "game/scenario/Inventory.h"
#include "game/scenario/Medal.h"
#include "game/scenario/ScenarioState.h"
#include "game/scenario/XpManager.h"
#include "game/shell/Messages.h"

namespace Zelkova {

using namespace engine;

namespace {

constexpr float ReportDistance = 8.0f;
constexpr int CrewOfLightVehicle = 2;
constexpr float PauseBeforeCountSeconds = 1.5f;
constexpr float CountSeconds = 3.0f;
constexpr float SecondsPerMedal = 3.0f;
constexpr float LevelUpSeconds = 4.0f;

/// What carries the main camera, and faces the way that the vehicle does.
const SceneObject* CameraRig() {
    // A camera without a parent serves as its own rig. The result is null when there is no main
    // camera, so callers check it.
    const SceneObject* const camera = MainCameraObject();
    return camera && camera->Parent() ? camera->Parent() : camera;
}

} // namespace

void AfterActionReportViewModel::Describe(TypeBuilder<AfterActionReportViewModel>& type) {
    using Self = AfterActionReportViewModel;
    using enum TargetClassification;
    // The returned getter copies side and classification, because it outlives this call.
    const auto losses = [](Side side, TargetClassification classification) {
        return [=](const Self& report) { return report.Casualties(side, classification); };
    };
    const auto men = [](Side side) {
        return [=](const Self& report) { return report.MenLost(side); };
    };
    type.Extends<ViewModel>()
        .Property("Title", &Self::Title)
        .Property("Outcome", &Self::Outcome)
        .Property("IsVictory", &Self::IsVictory)
        .Property("IsMultiplayer", [](const Self&) { return ScenarioState::IsMultiplayer(); })
        .Property("NumFriendlyArmorCasualties", losses(Side::Friendly, Tank))
        .Property("NumEnemyArmorCasualties", losses(Side::Enemy, Tank))
        .Property("NumFriendlyVehicleCasualties", losses(Side::Friendly, Vehicle))
        .Property("NumEnemyVehicleCasualties", losses(Side::Enemy, Vehicle))
        .Property("NumFriendlyInfantryCasualties", men(Side::Friendly))
        .Property("NumEnemyInfantryCasualties", men(Side::Enemy))
        .Property("TimeBonus", &Self::TimeBonus, &Self::SetTimeBonus)
        .Property("TimeBonusMin", [](const Self&) { return 0.0f; })
        .Property("TimeBonusMax", [](const Self&) { return ScenarioState::MaxTimeBonusXp; })
        .Property("TimeBonusEarnedThisBattle",
                  [](const Self& self) { return "TIME BONUS: " + Text::Grouped(self.TimeBonus()); })
        .Property("XpEarnedThisBattle",
                  [](const Self& self) {
                      return "XP EARNED: " + Text::Grouped(self._xpEarnedThisBattle);
                  })
        .Property("Xp", &Self::_xp)
        .Property("XpLevelMin", &Self::XpLevelMin)
        .Property("XpLevelMax", &Self::XpLevelMax)
        .Property("IsXpProgressing", &Self::_isXpProgressing)
        .Property("LeveledUp", &Self::_leveledUp)
        .Property("AwardsEarned", &Self::_awardsEarned)
        .Method("ExitScenario", &Self::ExitScenario);
}

std::optional<std::string> AfterActionReportViewModel::Title() const {
    // Comes before the result, so a player who died reads this even if his side went on to win.
    if (_isDevicePlayerKilled) return "YOU HAVE DIED";
    if (!_scenarioState) return std::nullopt;
    if (!_scenarioState->WinningForceIndex()) return "STALEMATE";
    return IsVictory() ? "VICTORY" : "DEFEAT";
}

std::optional<std::string> AfterActionReportViewModel::Outcome() const {
    if (!ScenarioState::IsMultiplayer()) return Title();
    const std::string& opponent = NetworkManager::Instance().OpponentNickname();
    // A lost connection takes precedence over the result, whichever side was winning.
    if (!_isOpponentConnected) return opponent + " disconnected";
    return IsVictory() ? "You defeated " + opponent : opponent + " defeated you!";
}

bool AfterActionReportViewModel::IsVictory() const {
    const Unit* const player = Unit::DevicePlayerUnit();
    // False until the scenario has ended, and also when there is no player unit whose side could
    // be compared.
    return _scenarioState && player && _scenarioState->WinningForceIndex() == player->ForceIndex();
}

float AfterActionReportViewModel::TimeBonus() const {
    return _scenarioState ? static_cast<float>(_scenarioState->TimeBonus()) : 0.0f;
}

int AfterActionReportViewModel::XpLevelMin() const {
    // The bar keeps the range of the level held before the battle, even when the count runs past
    // its upper end. `LeveledUp` tells of the new level instead.
    return _xpManager ? XpManager::GetXpForLevel(_origDevicePlayerLevel) : 0;
}

int AfterActionReportViewModel::XpLevelMax() const {
    return _xpManager ? XpManager::GetXpForLevel(_origDevicePlayerLevel + 1) : 0;
}

void AfterActionReportViewModel::ExitScenario() {
    // A multiplayer match leads straight back to base, while after a solo one the leaderboard is
    // asked for.
    if (ScenarioState::IsMultiplayer()) {
        TransitionOut();
        ReturnToBase();
    } else {
        Messages::Raise(ShowScenarioLeaderboardMessage{});
        TransitionOut();
    }
}

void AfterActionReportViewModel::OnFirstFrame() {
    ClosingPanel::OnFirstFrame();
    _xpManager = Services::Find<XpManager>();
    // Has to be read before the battle earns anything, since the XP gained is later taken as the
    // difference from these values.
    if (_xpManager) {
        _origDevicePlayerLevel = _xpManager->DevicePlayerLevel();
        _origDevicePlayerXp = _xpManager->DevicePlayerXp();
    }
    Messages::Subscribe<DevicePlayerKilledMessage>(this, [this] { _isDevicePlayerKilled = true; });
    Messages::Subscribe<ScenarioEndedMessage>(this,
                                              &AfterActionReportViewModel::HandleScenarioEnded);
    if (ScenarioState::IsMultiplayer()) {
        NetworkManager::Instance().OnPlayerDisconnected.Add(
            this, [this] { _isOpponentConnected = false; });
    }
    Hide();
}

void AfterActionReportViewModel::OnActivated() {
    ClosingPanel::OnActivated();
    // Without a finished scenario there is nothing to count or reveal.
    if (!_scenarioState) return;
    // A player who has died gets the report without the sound.
    if (ScenarioState::IsDevicePlayerAlive()) PlaySound(Find<AudioSource>());
    StartRoutine(CountXpUp());
    StartRoutine(ShowMedals());
}

void AfterActionReportViewModel::OnFrame() {
    if (const SceneObject* const rig = CameraRig()) Follow(*rig);
}

int AfterActionReportViewModel::Casualties(Side side, TargetClassification classification) const {
    const auto index = static_cast<std::size_t>(classification);
    // A classification beyond the table counts as no losses.
    return index < Losses().size() ? _losses[static_cast<std::size_t>(side)][index] : 0;
}

// Copies the numbers at the moment the scenario ends, so later casualties do not change the
// report. The enumerators of both `Side` and `TargetClassification` serve as indices and must keep
// matching the table.
void AfterActionReportViewModel::TakeLosses() {
    for (std::size_t index = 0; index < Losses().size(); ++index) {
        const auto classification = static_cast<TargetClassification>(index);
        _losses[static_cast<std::size_t>(Side::Friendly)][index] =
            _scenarioState->GetNumberOfFriendlyCasualties(classification);
        _losses[static_cast<std::size_t>(Side::Enemy)][index] =
            _scenarioState->GetNumberOfEnemyCasualties(classification);
    }
}

// Men lost with light vehicles count as infantry: 5 infantry and 3 vehicles make 5 + 2 * 3 = 11.
// Tank crews are not added.
int AfterActionReportViewModel::MenLost(Side side) const {
    return Casualties(side, TargetClassification::Infantry) +
           CrewOfLightVehicle * Casualties(side, TargetClassification::Vehicle);
}

void AfterActionReportViewModel::HandleScenarioEnded() {
    using enum TargetClassification;
    // The pointer also marks that the report has been made. A second message would otherwise grant
    // the medals again.
    if (_scenarioState) return;
    _scenarioState = Services::Find<ScenarioState>();
    if (_scenarioState) TakeLosses();
    // Covers what has been credited by now: 1200 before the battle and 1550 here give 350. Without
    // a manager it keeps its earlier value.
    if (_xpManager) _xpEarnedThisBattle = _xpManager->DevicePlayerXp() - _origDevicePlayerXp;
    GrantMedals();
    // Raised after the losses, the XP and the medals are settled, so listeners get final figures.
    Messages::Raise(AfterActionReportShownMessage{
        .XpEarned = _xpEarnedThisBattle,
        .IsVictory = IsVictory(),
        .NumInfantryCasualtiesInflicted = Casualties(Side::Enemy, Infantry),
        .NumTankCasualtiesInflicted = Casualties(Side::Enemy, Tank),
        .NumVehicleCasualtiesInflicted = Casualties(Side::Enemy, Vehicle)});

    // Without a camera the panel still opens, but is not placed anew.
    if (const SceneObject* const rig = CameraRig()) {
        OpenAndGather(*rig, OffsetOfOpeningPanel(*rig, rig->Forward(), ReportDistance));
    }
    // Comes before the transition, so that the panel opens with the final figures.
    RaiseAllPropertiesChanged();
    Transition();
}

void AfterActionReportViewModel::GrantMedals() {
    // All at once, since the player may leave before the last one has been shown.
    if (_scenarioState) _awardsGranted = _scenarioState->AwardsEarned();
    auto* const inventory = Services::Find<Inventory>();
    // The medals are already in `_awardsGranted`, so the report can show them even without an
    // inventory.
    if (!inventory) return;
    for (const auto& medal : _awardsGranted) {
        inventory->AdjustInventory(medal->medalName, 1);
    }
    // One save covers all the medals.
    inventory->Save();
}

// Starts at the old total and ends at the new one. The limits of the bar go out a frame ahead of
// the value, so that the value meets the right range.
Routine AfterActionReportViewModel::CountXpUp() {
    _xp = _origDevicePlayerXp;
    RaisePropertyChanged("XpLevelMin");
    RaisePropertyChanged("XpLevelMax");
    co_await NextFrame();
    RaisePropertyChanged("Xp");

    const int target = _origDevicePlayerXp + _xpEarnedThisBattle;
    // With nothing gained, the pause and the count are skipped and the final state is announced at
    // once.
    if (target > _origDevicePlayerXp) {
        // Rounds down, so a number is shown when it has been reached: 1234.9 still reads 1234.
        const auto show = [this](float xp) { Announce("Xp", _xp, FloorToInt(xp)); };
        co_await Seconds(PauseBeforeCountSeconds);
        Announce("IsXpProgressing", _isXpProgressing, true);
        co_await Easing::Settle(static_cast<float>(_xp), static_cast<float>(target), CountSeconds,
                                show);
    }
    // Sets the exact total, which the rounded count may have missed by a little.
    Announce("Xp", _xp, target);
    // Compares with the level before the battle, so several levels gained at once still raise a
    // single notice.
    if (_xpManager && _xpManager->DevicePlayerLevel() > _origDevicePlayerLevel) {
        Announce("LeveledUp", _leveledUp, true);
    }
    Announce("IsXpProgressing", _isXpProgressing, false);
}

Routine AfterActionReportViewModel::ShowMedals() {
    while (_awardsEarned.size() < _awardsGranted.size()) {
        co_await Seconds(SecondsPerMedal);
        // The number already shown is the index of the next medal, so three medals appear after 3,
        // 6 and 9 seconds. It is read before the list grows.
        _awardsEarned.push_back(_awardsGranted[_awardsEarned.size()]);
        RaisePropertyChanged("AwardsEarned");
    }
}

void AwardViewModel::Describe(TypeBuilder<AwardViewModel>& type) {
    // Makes a getter from a pointer to a member. The medal is dereferenced first and the member
    // then picked from it, and a row without a medal gives an empty value.
    const auto ofMedal = [](auto field) {
        return [field](const AwardViewModel& row) {
            return row._medal ? Value(*row._medal.*field) : Value();
        };
    };
    type.Extends<ViewModel>()
        .Property("Icon", ofMedal(&Medal::icon))
        .Property("Name", ofMedal(&Medal::medalName))
        .Property("Description", ofMedal(&Medal::medalDescription));
}

void AwardViewModel::SetData(const Value& data) {
    ViewModel::SetData(data);
    _medal = data.AsShared<Medal>();
    // All three properties come from the medal, so they change together.
    RaiseAllPropertiesChanged();
}

void LevelUpPopupViewModel::Describe(TypeBuilder<LevelUpPopupViewModel>& type) {
    type.Extends<ViewModel>().Property("Title", &LevelUpPopupViewModel::_title);
}

// The text is made anew each time the popup comes in, so it names the level held at that moment.
// Without a manager the title stays as it was.
void LevelUpPopupViewModel::OnWillTransitionIn() {
    BattlePanel::OnWillTransitionIn();
    const auto* const xp = Services::Find<XpManager>();
    if (!xp) return;
    Announce("Title", _title,
             "YOU'VE REACHED LEVEL " + Text::Grouped(xp->DevicePlayerLevel()) + "!");
}

void LevelUpPopupViewModel::OnActivated() {
    BattlePanel::OnActivated();
    // The time runs from activation, so the transition in does not shorten it.
    StartRoutine(LeaveLater());
}

Routine LevelUpPopupViewModel::LeaveLater() {
    co_await Seconds(LevelUpSeconds);
    TransitionOut();
}

} // namespace Zelkova
