#pragma once

#include "game/screens/battle/BattlePanel.h"

namespace Zelkova {

/// Whether the view needs recentring.
struct RecenterRequiredMessage {
    bool IsRequired = false;
};

/// The prompt to recentre the view. It follows the view while it fades in, and then stays put.
class RecenterViewModel : public BattlePanel {
private:
    void OnFirstFrame() override;
    void OnFrame() override { Follow(); }

    void HandleRecenterRequired(const RecenterRequiredMessage& message);
    void Follow();
    engine::Routine Fade(float from, float to);

    engine::RoutineHandle _fadeRoutine;
    /// Set only while it follows.
    engine::Ref<engine::SceneObject> _mainCameraTransform;
};

} // namespace Zelkova
