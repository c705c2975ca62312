#pragma once

#include "game/screens/battle/BattlePanel.h"

namespace Zelkova {

struct ShowTipMessage;

/// Shows a tip a little above the middle of the view, for a while or until it is dismissed. Once a
/// panel that closes the battle is up, tips are no longer of use.
class TipViewModel : public BattlePanel {
public:
    static void Describe(engine::TypeBuilder<TipViewModel>& type);

    const std::string& TipText() const { return _tipText; }
    void SetTipText(std::string text) { Announce("TipText", _tipText, std::move(text)); }

    void Dismiss();
    /// Without acknowledging the tip, which then comes again another time.
    void GiveWay() override;

private:
    void OnFirstFrame() override;
    void OnFrame() override;

    void HandleShowTip(const ShowTipMessage& message);
    engine::Routine Present();
    engine::Routine Close();

    /// The child panel that comes and goes.
    engine::Ref<ViewModel> _content;

    std::string _tipText;
    engine::Vec3 _cameraOffset{};
};

/// A panel that tells when it has been closed.
class AlertViewModel : public BattlePanel {
public:
    engine::Signal<> OnDismissed;

private:
    void OnDeactivated() override { OnDismissed.Raise(); }
};

class DebugInputViewModel : public ViewModel {};
class TouchLookPromptViewModel : public ViewModel {};

} // namespace Zelkova
