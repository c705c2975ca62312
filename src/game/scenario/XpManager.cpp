/*
 * Keeps the device's XP and level in memory and in local storage, and works out levels from a
 * doubling XP curve. A gain comes in through `EarnXp`, which raises the XP, posts the gain to the
 * account outside multiplayer and then climbs the levels that the new total pays for. XP and level
 * are stored apart, so a bare `SetDevicePlayerXp` leaves the level as it was.
 */
#include "game/scenario/XpManager.h"

#include "engine/scene/Services.h"
#include "game/online/AnalyticsReporter.h"
#include "game/online/AuthenticationManager.h"
#include "game/scenario/ScenarioState.h"
#include "game/shell/LocalStorage.h"

#include <cmath>

namespace Zelkova {

using namespace engine;

namespace {

constexpr std::string_view LevelKey = "DevicePlayerLevel";
constexpr std::string_view XpKey = "DevicePlayerXp";

constexpr float XpForSecondLevel = 100.0f;
constexpr int TopLevel = 100;
constexpr int MaxLevelsPerGain = 9;

} // namespace

int XpManager::GetXpForLevel(int level) {
    return level <= 1 ? 0 : CeilToInt(std::ldexp(XpForSecondLevel, level - 2));
}

// Returns the level below the first threshold that the XP misses: 250 passes 100 and 200 but not
// 400, the price of level 4, so it gives 3.
int XpManager::GetLevelForXp(int xp) {
    for (int next = 2; next < TopLevel; ++next) {
        if (xp < GetXpForLevel(next)) return next - 1;
    }
    return TopLevel;
}

void XpManager::OnCreated() {
    Services::Register(this);
    _devicePlayerLevel = LocalStorage::GetInt(LevelKey, 1);
    _devicePlayerXp = LocalStorage::GetInt(XpKey);
}

void XpManager::SetDevicePlayerXp(int xp) {
    _devicePlayerXp = xp;
    LocalStorage::SetInt(XpKey, xp);
}

void XpManager::SetDevicePlayerLevel(int level) {
    StoreLevel(level);
    AnalyticsReporter::ReportCustomEvent("DevicePlayerLevelChanged", {{"level", level}});
}

void XpManager::StoreLevel(int level) {
    _devicePlayerLevel = level;
    LocalStorage::SetInt(LevelKey, level);
}

void XpManager::EarnXp(int amount) {
    if (amount <= 0) return;
    // Added as doubles, which hold every int exactly, so that a sum past the int range saturates
    // instead of overflowing.
    SetDevicePlayerXp(SaturatingInt(static_cast<double>(_devicePlayerXp) + amount));
    if (!ScenarioState::IsMultiplayer()) PostToAccount(amount);

    // Taken before the loop, which raises the level itself. From level 1 with no XP, a gain of 450
    // climbs to level 4 and reports three changes.
    const int ceiling = _devicePlayerLevel + MaxLevelsPerGain;
    while (_devicePlayerLevel < ceiling &&
           _devicePlayerXp >= GetXpForLevel(_devicePlayerLevel + 1)) {
        SetDevicePlayerLevel(_devicePlayerLevel + 1);
    }
}

void XpManager::PostToAccount(int amount) const {
    auto* const account = Services::Find<AuthenticationManager>();
    if (!account) return;
    account->EarnXp(amount);
    if (const auto* const match = Services::Find<ScenarioState>()) {
        account->ReportScore(match->CurrentScenario(), amount, _devicePlayerXp);
    }
}

void XpManager::OverwriteDevicePlayerXp(int newXp) {
    SetDevicePlayerXp(newXp);
    StoreLevel(GetLevelForXp(newXp));
}

void XpManager::ResetXp() {
    SetDevicePlayerXp(0);
    SetDevicePlayerLevel(1);
}

} // namespace Zelkova
