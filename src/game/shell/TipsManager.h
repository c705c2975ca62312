#pragma once

#include "engine/scene/Component.h"
#include "game/shell/Messages.h"

#include <array>
#include <set>

namespace Zelkova {

/// Shows short tips during a battle. A one-time tip stops coming once it has been acknowledged.
class TipsManager : public engine::Component {
public:
    enum class Tip { Custom, ShootWhileMoving };
    friend constexpr auto EnumNames(Tip) { return std::array{"Custom", "ShootWhileMoving"}; }

    static std::string_view GetText(Tip tip);
    static void ResetOneTimeTips();

    /// At most once a scene.
    void ShowOneTimeTip(Tip tip, float delay);
    void ShowUnconditionalTip(std::string tipText);
    /// The player has dismissed the tip that was shown last.
    void AcknowledgeTip();

private:
    void OnFirstFrame() override;
    engine::Routine ShowAfter(Tip tip, float delay);
    void Show(std::string tipText);

    Tip _currentTip = Tip::Custom;
    std::set<Tip> _presentedTips;
    ShowTipMessage _message;
};

} // namespace Zelkova
