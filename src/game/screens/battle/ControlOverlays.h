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

protected:
    void OnFirstFrame() override;
    void ShowBinoculars(bool areActive);

private:
    bool _areBinocularsActive = false;
    bool _isShowingConfirmQuit = false;
};

/// The desktop's overlay: Escape asks whether to leave the battle, and Y says yes.
class DesktopOverlayViewModel : public ControlOverlay {
private:
    void OnFirstFrame() override;
    void OnFrame() override;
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
