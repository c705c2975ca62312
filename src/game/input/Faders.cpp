/*
 * Fades a quad by writing its material's alpha each frame, and deactivates its object when a fade
 * ends clear. Messages start the fades. `ScreenFader` runs them on the application, while
 * `RecenterFader` runs them on itself and stops the previous one first.
 */
#include "game/input/Faders.h"

#include "engine/render/components/MeshRenderer.h"
#include "game/input/Easing.h"
#include "game/screens/battle/RecenterViewModel.h"
#include "game/shell/Messages.h"
#include "game/velagui/VelaApplication.h"

namespace Zelkova {

using namespace engine;

namespace {

constexpr float Clear = 0.0f;
constexpr float Opaque = 1.0f;
constexpr float SmallestFade = 0.1f;
constexpr float QuickSeconds = 0.5f;
constexpr float SlowSeconds = 1.0f;

} // namespace

Routine QuadFader::Fade(float fadeFrom, float fadeTo, float fadeTimeSeconds) {
    if (std::abs(fadeFrom - fadeTo) <= SmallestFade) co_return;
    // A quad at 0.95 that is asked to reach 1 is only 0.05 away, so nothing happens, not even the
    // jump to `fadeFrom`.
    if (std::abs(Alpha() - fadeTo) <= SmallestFade) co_return;

    // The routine can outlive the fader on another host, so the reference is tested before each
    // use of the fader after a wait.
    const Ref self(this);
    const auto show = [&self](float alpha) {
        if (self) self->Alpha() = alpha;
    };
    Object().SetActive(true);
    co_await Easing::Linear(fadeFrom, fadeTo, fadeTimeSeconds, show);
    if (self && fadeTo == Clear) Object().SetActive(false);
}

float& QuadFader::Alpha() const {
    return Ref(Find<MeshRenderer>())->OwnMaterial().color.a;
}

void ScreenFader::OnFirstFrame() {
    Messages::Subscribe<FadeScreenMessage>(this, [this](const FadeScreenMessage& message) {
        // `In` brings the darkness in, from alpha 0 to 1; the other direction uncovers the view.
        if (message.Direction == FadeScreenMessage::Fade::In) {
            StartFade(Clear, Opaque, QuickSeconds);
        } else {
            StartFade(Opaque, Clear, SlowSeconds);
        }
    });
    Messages::Subscribe<DevicePlayerKilledMessage>(
        this, [this] { StartFade(Clear, Opaque, SlowSeconds); });
    const auto uncover = [this] { StartFade(Opaque, Clear, QuickSeconds); };
    Messages::Subscribe<SceneChangedMessage>(this, uncover);
    // A user-made battle brings its player, and this fader, after the scene has announced itself.
    Messages::Subscribe<MainCameraChangedMessage>(this, uncover);
}

void ScreenFader::StartFade(float fadeFrom, float fadeTo, float fadeTimeSeconds) {
    // Its own object is inactive whenever the view is clear.
    VelaApplication::Instance().StartApplicationRoutine(Fade(fadeFrom, fadeTo, fadeTimeSeconds));
}

void RecenterFader::Show() {
    // The fade is hosted by this object, so the object has to be active before the routine starts.
    Object().SetActive(true);
    ReplaceFade(Clear, Opaque);
}

void RecenterFader::Hide() {
    ReplaceFade(Opaque, Clear);
}

void RecenterFader::OnFirstFrame() {
    Messages::Subscribe<RecenterRequiredMessage>(
        this,
        [this](const RecenterRequiredMessage& message) { message.IsRequired ? Show() : Hide(); });
    Object().SetActive(false);
}

void RecenterFader::ReplaceFade(float fadeFrom, float fadeTo) {
    // Two running fades would both write the alpha. A `Hide` halfway through a `Show` starts again
    // from 1, not from 0.5.
    _fadeRoutine.Stop();
    _fadeRoutine = StartRoutine(Fade(fadeFrom, fadeTo, QuickSeconds));
}

} // namespace Zelkova
