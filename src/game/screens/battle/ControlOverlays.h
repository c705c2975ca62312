#pragma once

#include "game/input/OverObjectDisposition.h"
#include "game/screens/battle/BattlePanel.h"

namespace Zelkova {

/// What the overlays of the flat screens share: the binoculars and the question before quitting.
class ControlOverlay : public BattlePanel {
public:
    static void Describe(engine::TypeBuilder<ControlOverlay>& type);

    bool AreBinocularsActive() const { return _areBinocularsActive; }
    virtual void SetBinocularsActive(bool areActive) { ShowBinoculars(areActive); }
    bool IsShowingConfirmQuit() const { return _isShowingConfirmQuit; }
    void SetShowingConfirmQuit(bool isShowing);

    void ConfirmQuit();
    void GiveWay() override { SetShowingConfirmQuit(false); }

protected:
    void OnFirstFrame() override;
    void ShowBinoculars(bool areActive);

private:
    bool _areBinocularsActive = false;
    bool _isShowingConfirmQuit = false;
};

/// The desktop's overlay: Escape asks whether to leave the battle, and Y says yes, until a panel
/// that closes the battle shows the way home. Its strip of keys is there to teach: each key shows
/// until the player has once used it, in any battle, and the strip stands aside for the question,
/// the binoculars, the order menu, the tips and the panels of the end.
class DesktopOverlayViewModel : public ControlOverlay {
public:
    /// What the strip names, in its order.
    enum class Control { Drive, Engage, Centre, Binoculars, Orders, Leave };

    static void Describe(engine::TypeBuilder<DesktopOverlayViewModel>& type);

    bool IsShowingKeys() const { return _isShowingKeys; }
    bool IsToLearn(Control control) const { return (_learned & Bit(control)) == 0; }

private:
    static unsigned Bit(Control control) { return 1u << static_cast<unsigned>(control); }

    void OnFirstFrame() override;
    void OnFrame() override;

    void Learn(Control control);
    void LearnFromInput();
    bool WouldShowKeys() const;

    unsigned _learned = 0;
    /// The order menu and the tip, which come and go during the battle.
    std::vector<engine::Ref<ViewModel>> _panelsToStandAsideFor;
    bool _isShowingKeys = false;
    bool _isBattleOn = true;
};

/// The touch screen's overlay: buttons for what the other devices have keys for.
class MobileControlsViewModel : public ControlOverlay {
public:
    static void Describe(engine::TypeBuilder<MobileControlsViewModel>& type);

    /// Raises or lowers them for the whole game.
    void SetBinocularsActive(bool areActive) override;

    void ToggleBinoculars() { SetBinocularsActive(!AreBinocularsActive()); }
    void CenterTurret();
    /// Has no effect.
    void SelectOnReticle() {}
    void Quit() { SetShowingConfirmQuit(true); }
    void CancelQuit() { SetShowingConfirmQuit(false); }

private:
    void OnFirstFrame() override;
    void OnFrame() override;

    void ShowDisposition(OverObjectDisposition disposition);

    bool _isReticleOnTarget = false;
    bool _isReticleOnFriendly = false;
    bool _isReticleNeutral = false;
    bool _isPickingOrder = false;
};

/// A panel that keeps itself in front of the view until it is dismissed.
class PerformanceViewModel : public BattlePanel {
public:
    static void Describe(engine::TypeBuilder<PerformanceViewModel>& type);

    void Dismiss() { TransitionOut(); }

private:
    void OnFirstFrame() override;
    void OnFrame() override;
};

/// Hides itself from the start.
class FPSViewModel : public ViewModel {
private:
    void OnCreated() override { Object().SetActive(false); }
};

} // namespace Zelkova
