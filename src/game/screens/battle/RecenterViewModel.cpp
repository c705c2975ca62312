/*
 * Fades a prompt in and out as RecenterRequiredMessage asks. While a camera is stored, each frame
 * places the panel ahead of it, and the end of a fade clears the camera.
 */
#include "game/screens/battle/RecenterViewModel.h"

#include "engine/scene/MessageRouter.h"
#include "engine/ui/Canvas.h"
#include "game/battle/Common.h"
#include "game/input/Easing.h"

namespace Zelkova {

using namespace engine;

namespace {

constexpr float PromptDistance = 4.0f;
constexpr float FadeSeconds = 0.5f;

} // namespace

void RecenterViewModel::OnFirstFrame() {
    BattlePanel::OnFirstFrame();
    Messages::Subscribe<RecenterRequiredMessage>(this, &RecenterViewModel::HandleRecenterRequired);
}

void RecenterViewModel::HandleRecenterRequired(const RecenterRequiredMessage& message) {
    // A message that withdraws the need leaves the camera alone, so a prompt caught fading in goes
    // on following until it has faded out.
    if (message.IsRequired) {
        _mainCameraTransform = MainCameraObject();
        Follow();
    }
    // The old fade must stop first, or it would set the alpha too and clear the camera just
    // stored.
    _fadeRoutine.Stop();
    _fadeRoutine = StartRoutine(message.IsRequired ? Fade(0.0f, 1.0f) : Fade(1.0f, 0.0f));
}

void RecenterViewModel::Follow() {
    if (!_mainCameraTransform) return;
    PlacePanel(Object(), *_mainCameraTransform,
               FlatForward(*_mainCameraTransform) * PromptDistance);
}

Routine RecenterViewModel::Fade(float from, float to) {
    const auto show = [this](float alpha) { Object().FindOrAdd<CanvasGroup>().SetAlpha(alpha); };
    co_await Easing::Linear(from, to, FadeSeconds, show);
    _mainCameraTransform = nullptr;
}

} // namespace Zelkova
