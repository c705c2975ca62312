#pragma once

#include "engine/scene/Component.h"

namespace Zelkova {

/// The player's experience points and level; a service of every scene. Each change is stored.
class XpManager : public engine::Component {
public:
    /// 0 for level 1 and 100 for level 2; from there it doubles until it saturates.
    static int GetXpForLevel(int level);
    static int GetLevelForXp(int xp);

    int DevicePlayerXp() const { return _devicePlayerXp; }
    void SetDevicePlayerXp(int xp);
    int DevicePlayerLevel() const { return _devicePlayerLevel; }
    /// Also reports the change.
    void SetDevicePlayerLevel(int level);

    /// Ignores 0 and less. The gain of a solo match is also posted to the player's account.
    void EarnXp(int amount);
    /// Sets the XP and the level that goes with it, and reports nothing.
    void OverwriteDevicePlayerXp(int newXp);
    void ResetXp();

private:
    void OnCreated() override;

    void PostToAccount(int amount) const;
    void StoreLevel(int level);

    int _devicePlayerLevel = 1;
    int _devicePlayerXp = 0;
};

} // namespace Zelkova
