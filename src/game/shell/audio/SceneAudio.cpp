/*
 * Turns scene messages and activations into sound. UIAudio and MusicManager subscribe in their
 * first frame and answer each message by starting a routine, which waits or fades over later
 * frames. The other components need no messages: they look up sources on their own object when
 * they start or are activated. Because a source can vanish while a routine is suspended, it is
 * tested again after a wait.
 */
#include "game/shell/audio/SceneAudio.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundRandom.h"
#include "engine/scene/reflection/TypeBuilder.h"
#include "game/shell/Messages.h"
#include "game/shell/utilities/Yielders.h"

namespace Zelkova {

using namespace engine;

namespace {

constexpr float LoadingStingDelay = 0.3f;
constexpr float OutcomeStingDelay = 2.0f;
constexpr float DeathMusicFadeInSeconds = 0.5f;
constexpr float DeathMusicFadeOutSeconds = 2.0f;

} // namespace

void UIAudio::Describe(TypeBuilder<UIAudio>& type) {
    type.Setting("_loadingClip", &UIAudio::_loadingClip)
        .Setting("_victoryClip", &UIAudio::_victoryClip)
        .Setting("_defeatClip", &UIAudio::_defeatClip);
}

void UIAudio::PlayClip(const std::shared_ptr<AudioClip>& clip) {
    if (!clip || !_source) return;
    _source->SetClip(clip);
    _source->Play();
}

void UIAudio::OnFirstFrame() {
    Services::Register(this);
    _source = Find<AudioSource>();
    Messages::Subscribe<SceneChangingMessage>(this, &UIAudio::HandleSceneChanging);
    Messages::Subscribe<AfterActionReportShownMessage>(this, &UIAudio::HandleReportShown);
}

void UIAudio::HandleSceneChanging() {
    StartRoutine(PlayAfter(_loadingClip, LoadingStingDelay));
}

void UIAudio::HandleReportShown(const AfterActionReportShownMessage& message) {
    StartRoutine(PlayAfter(message.IsVictory ? _victoryClip : _defeatClip, OutcomeStingDelay));
}

// The clip is taken by value so that the routine shares its ownership across the wait. A missing
// clip ends it before any waiting. When two waits overlap, the later to finish replaces the sting
// then playing.
Routine UIAudio::PlayAfter(std::shared_ptr<AudioClip> clip, float delay) {
    if (!clip) co_return;
    co_await Yielders::WaitSeconds(delay);
    PlayClip(clip);
}

void MusicManager::Describe(TypeBuilder<MusicManager>& type) {
    type.Setting("_devicePlayerDeathMusic", &MusicManager::_devicePlayerDeathMusic);
}

Routine MusicManager::Fade(Ref<AudioSource> source, float fromVolume, float toVolume,
                           float seconds) {
    const bool isFadeOut = toVolume == 0.0f;
    if (!source->IsPlaying() && isFadeOut) co_return;
    source->SetVolume(fromVolume);
    if (!source->IsPlaying()) source->Play();

    // The volume follows elapsed time, not a frame count: from 0 to 1 over 0.5 seconds, it is 0.25
    // after 0.125 seconds. With zero seconds the loop is skipped, so nothing is divided by zero.
    for (float elapsed = 0.0f; elapsed < seconds; elapsed += Time::Delta()) {
        source->SetVolume(Lerp(fromVolume, toVolume, elapsed / seconds));
        co_await NextFrame();
        if (!source) co_return;
    }
    if (isFadeOut) {
        source->Stop();
    } else {
        // The last step in the loop falls short of the target, as elapsed is still below seconds
        // there, so the exact volume is set here.
        source->SetVolume(toVolume);
    }
}

void MusicManager::OnFirstFrame() {
    Services::Register(this);
    Messages::Subscribe<DevicePlayerKilledMessage>(this, &MusicManager::HandlePlayerKilled);
    Messages::Subscribe<SceneChangingMessage>(this, &MusicManager::HandleSceneChanging);
}

void MusicManager::HandlePlayerKilled() {
    if (!_devicePlayerDeathMusic) return;
    StartRoutine(Fade(_devicePlayerDeathMusic, 0.0f, 1.0f, DeathMusicFadeInSeconds));
    _devicePlayerDeathMusic->Play();
}

void MusicManager::HandleSceneChanging() {
    if (AudioSource* const music = _devicePlayerDeathMusic) {
        StartRoutine(Fade(music, music->Volume(), 0.0f, DeathMusicFadeOutSeconds));
    }
}

void FadeOutSound::Describe(TypeBuilder<FadeOutSound>& type) {
    type.Setting("_duration", &FadeOutSound::_duration);
}

void FadeOutSound::OnFirstFrame() {
    if (auto* source = Find<AudioSource>()) StartRoutine(FadeOut(source));
}

Routine FadeOutSound::FadeOut(Ref<AudioSource> source) {
    const float half = _duration * 0.5f;
    source->SetVolume(1.0f);
    co_await Yielders::WaitSeconds(half);
    while (source && source->Volume() > 0.0f) {
        // Each frame takes off its share of the second half: with a _duration of 4, half is 2 and
        // a frame of 0.02 seconds lowers the volume by 0.01. A zero half goes straight to silence
        // instead of dividing by zero.
        source->SetVolume(half > 0.0f ? source->Volume() - Time::Delta() / half : 0.0f);
        co_await NextFrame();
    }
    if (source) source->SetEnabled(false);
}

void PlaySoundOnActivate::OnActivated() {
    if (auto* source = Find<AudioSource>()) source->Play();
}

void PlayRandomAudioOnActivate::OnActivated() {
    const std::vector<AudioSource*> sources = FindAll<AudioSource>();
    if (!sources.empty()) SoundRandom().Pick(sources)->Play();
}

} // namespace Zelkova
