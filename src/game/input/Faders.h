#pragma once

#include "engine/scene/Component.h"

namespace Zelkova {

/// Fades the quad on its object, which is inactive once it has become clear.
class QuadFader : public engine::Component {
public:
    /// Jumps to `fadeFrom` first, unless the quad is all but at `fadeTo` already. It may run on any
    /// host, and comes to nothing once the fader is gone.
    engine::Routine Fade(float fadeFrom, float fadeTo, float fadeTimeSeconds);

private:
    float& Alpha() const;
};

/// Darkens the whole view for a change of scene and at the player's death. Its fades run side by
/// side; the last to end has its way.
class ScreenFader : public QuadFader {
private:
    void OnFirstFrame() override;
    void StartFade(float fadeFrom, float fadeTo, float fadeTimeSeconds);
};

/// Covers the view while it needs recentring.
class RecenterFader : public QuadFader {
public:
    void Show();
    void Hide();

private:
    void OnFirstFrame() override;
    void ReplaceFade(float fadeFrom, float fadeTo);

    engine::RoutineHandle _fadeRoutine;
};

} // namespace Zelkova
