#pragma once

#include "game/screens/battle/BattlePanel.h"

namespace Zelkova {

/// Asks in the headset whether to leave the battle, and goes away if it gets no answer. A service
/// of its scene.
class VrQuitViewModel : public BattlePanel {
public:
    static void Describe(engine::TypeBuilder<VrQuitViewModel>& type);

    /// Takes it out instead if it is up already. Once a panel that closes the battle is up, that
    /// one shows the way home.
    void Show();
    void ConfirmQuit();
    void CancelQuit() { TransitionOut(); }
    void GiveWay() override;

private:
    void OnCreated() override;
    void OnFirstFrame() override;
    void OnFrame() override;

    engine::Routine LeaveUnanswered();

    engine::Vec3 _cameraOffset{};
};

/// Leaves the battle at the second press, or at the first once the match has ended.
class AbandonScenarioViewModel : public BattlePanel {
public:
    static void Describe(engine::TypeBuilder<AbandonScenarioViewModel>& type);

    bool IsConfirming() const { return _isConfirming; }
    void SetConfirming(bool isConfirming) { Announce("IsConfirming", _isConfirming, isConfirming); }

    void Quit();
    void Cancel() { SetConfirming(false); }

private:
    bool _isConfirming = false;
};

/// Comes in a while after the player's death, and offers another try or the way home.
class DevicePlayerKilledViewModel : public ClosingPanel {
public:
    static void Describe(engine::TypeBuilder<DevicePlayerKilledViewModel>& type);

    void Restart();
    void Exit() { ReturnToBase(); }

private:
    void OnFirstFrame() override;
    engine::Routine ShowLater();

    /// What it stands in front of; the main camera unless set.
    engine::Ref<engine::SceneObject> _vrHead;
};

} // namespace Zelkova
