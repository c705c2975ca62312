/*
 * Tracks what a source is playing as positions on the game clock, without touching the sound card.
 * Every playback stores its position at the shared `_syncTime`, and its present position follows
 * from the time since then and the pitch. `Sync` moves these positions to the present, and has to
 * run before the pitch or the looping changes. `Start` gets an id from the audio system, which
 * thereby also learns that this source has something to play.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/scene/World.h"
#include "engine/scene/reflection/TypeBuilder.h"

namespace engine {
namespace {

// Above zero, so that a clip that does not loop moves on and comes to its end.
constexpr float LowestPitch = 0.05f;
constexpr float HighestPitch = 4.0f;
/// The share of `_maxDistance` from which a sound fades out rather than being cut off.
constexpr float FadeStart = 0.7f;

} // namespace

void AudioSource::Describe(TypeBuilder<AudioSource>& type) {
    type.Setting("clip", &AudioSource::_clip)
        .Setting("volume", &AudioSource::_volume)
        .Setting("pitch", &AudioSource::_pitch)
        .Setting("loop", &AudioSource::_loop)
        .Setting("playOnActivate", &AudioSource::_playOnActivate)
        .Setting("spatial", &AudioSource::_spatial)
        .Setting("voice", &AudioSource::_voice)
        .Setting("minDistance", &AudioSource::_minDistance)
        .Setting("maxDistance", &AudioSource::_maxDistance)
        .Property("Volume", &AudioSource::Volume, &AudioSource::SetVolume)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop);
}

void AudioSource::OnSettingsRead(const Json& settings) {
    // `LoudnessAt` divides by at least `_minDistance`, which therefore must not be 0.
    if (_minDistance <= 0.0f || _maxDistance <= _minDistance) {
        settings.Fail("minDistance must be above 0 and below maxDistance");
    }
    // Settings are written straight to the fields, so they go through the setters here to be
    // clamped.
    SetVolume(_volume);
    SetPitch(_pitch);
}

void AudioSource::OnActivated() {
    if (_playOnActivate || _resumesLoop) Play();
}

void AudioSource::OnDeactivated() {
    // A loop cut off here starts again from its beginning at the next activation, while one-shots
    // are lost.
    _resumesLoop = std::ranges::any_of(_playbacks, [this](const Playback& p) { return Loops(p); });
    _playbacks.clear();
}

void AudioSource::Play() {
    StopOwnClip();
    Start(_clip, false);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip) {
    Start(std::move(clip), true);
}

void AudioSource::Stop() {
    _playbacks.clear();
    _resumesLoop = false;
}

bool AudioSource::IsPlaying() const {
    return std::ranges::any_of(_playbacks, [this](const Playback& p) { return !HasEnded(p); });
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip != _clip) StopOwnClip();
    _clip = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    // `Clamp01` is not relied on for NaN, which counts as silence.
    _volume = std::isnan(volume) ? 0.0f : Clamp01(volume);
}

void AudioSource::SetPitch(float pitch) {
    // The time so far has to count at the old pitch. After 2 seconds at pitch 1 and 1 second at
    // pitch 2 the position is 4; without this it would be 6.
    Sync();
    _pitch = std::isnan(pitch) ? 1.0f : std::clamp(pitch, LowestPitch, HighestPitch);
}

void AudioSource::SetLooping(bool loop) {
    // This wraps the position into the clip, so a loop that is turned off plays its present run to
    // the end. A 2-second loop begun 5 seconds ago stands at 1 second.
    Sync();
    _loop = loop;
}

float AudioSource::LoudnessAt(float distance) const {
    if (!_spatial) return _volume;
    // With the default distances the fade runs from 420 to 600. At 510 it is 0.5, which gives 0.5
    // * 10 / 510, or about 0.01 of the volume.
    const float fade = InverseLerp(_maxDistance, _maxDistance * FadeStart, distance);
    return _volume * fade * _minDistance / std::max(distance, _minDistance);
}

void AudioSource::Start(std::shared_ptr<AudioClip> clip, bool isOneShot) {
    if (!clip || !IsActiveAndEnabled()) return;
    // The new playback's position of 0 refers to `_syncTime`, which has to be the present first.
    Sync();
    _playbacks.push_back({World::Get<AudioSystem>().Admit(*this), std::move(clip), isOneShot});
}

void AudioSource::StopOwnClip() {
    std::erase_if(_playbacks, [](const Playback& playback) { return !playback.isOneShot; });
}

void AudioSource::Sync() {
    // Ended playbacks go before the positions are wrapped, since a wrapped position would look
    // unfinished.
    std::erase_if(_playbacks, [this](const Playback& playback) { return HasEnded(playback); });
    for (Playback& playback : _playbacks) {
        playback.position = std::fmod(PositionNow(playback), playback.clip->Length());
    }
    _syncTime = std::max(_syncTime, Time::Precise());
}

double AudioSource::PositionNow(const Playback& playback) const {
    // A physics step's time lies a little before its frame's.
    return playback.position + std::max(Time::Precise() - _syncTime, 0.0) * _pitch;
}

bool AudioSource::HasEnded(const Playback& playback) const {
    return !Loops(playback) && PositionNow(playback) >= playback.clip->Length();
}

} // namespace engine
