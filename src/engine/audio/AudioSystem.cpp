/*
 * Turns the playing sources into the list of sounds that the output plays. A source enters through
 * `Admit` when it starts a clip, and leaves in `Run` once nothing of it is playing. In the
 * presentation phase `Run` brings the sources up to date, gathers what the listener can hear,
 * keeps the most important sounds, turns the others down under speech and passes the result on.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

/// -54 dB; anything quieter does not get a channel.
constexpr float FaintestGain = 0.002f;
// The share of their gain that other sounds keep under a voice of loudness 1.
constexpr float BackgroundGainUnderVoice = 0.55f;
// At this pace the way from 1 down to 0.55 takes 0.15 seconds.
constexpr float BackgroundGainPerSecond = 3.0f;

void KeepMostImportant(std::vector<Sound>& sounds, std::size_t count) {
    // Ties go to the older sound, so that equals do not take a channel in turns.
    std::ranges::sort(sounds, [](const Sound& a, const Sound& b) {
        // Voices come first, then higher gains. The ids are swapped between the sides so that the
        // lower one wins: of ids 4 and 9 at equal gain, 4 goes first.
        return std::tie(a.isVoice, a.gain, b.id) > std::tie(b.isVoice, b.gain, a.id);
    });
    sounds.resize(std::min(sounds.size(), count));
}

} // namespace

void AudioSystem::OpenSoundCard() {
    // The old output has to go before the new one is made, because its destructor unsets the
    // current context, which would by then be the new one's.
    _output.reset();
    _output = AudioOutput::OpenSoundCard();
    if (!_output) Log::Info("No sound card was found; playing without sound");
}

AudioOutput& AudioSystem::OpenLoopback() {
    _output.reset();
    _output = AudioOutput::OpenLoopback();
    return *_output;
}

std::uint64_t AudioSystem::Admit(AudioSource& source) {
    // A source is listed once, however many clips it plays, but each start gets a new and higher
    // id. `KeepMostImportant` tells the older sound by it.
    if (std::ranges::count(_sources, &source, &Ref<AudioSource>::Get) == 0) {
        _sources.emplace_back(&source);
    }
    return ++_lastPlaybackId;
}

void AudioSystem::Admit(AudioListener& listener) {
    // Removing the listener before adding it moves one that is activated again to the end, where
    // `FindListener` looks first. Empty references are swept out as well.
    std::erase_if(_listeners,
                  [&](const AudioListener* other) { return !other || other == &listener; });
    _listeners.emplace_back(&listener);
}

void AudioSystem::Run(Phase phase) {
    if (phase != Phase::Presentation) return;

    // `GatherSounds` uses the sources without a test for null and relies on this sweep. It runs
    // even without an output, so that the list does not keep sources that have fallen silent.
    std::erase_if(_sources, [](AudioSource* source) {
        if (source) source->Sync();
        return !source || !source->IsPlaying();
    });
    if (!_output) return;

    std::vector<Sound> sounds = GatherSounds();
    KeepMostImportant(sounds, AudioOutput::ChannelCount);
    // This comes after the choice of sounds, so that speech makes the others quieter without
    // costing them their channels.
    MakeRoomForVoices(sounds);
    _output->Play(sounds);
}

const AudioListener* AudioSystem::FindListener() const {
    // The search runs from the back and skips inactive listeners, so an earlier one hears again
    // when the latest is turned off.
    const auto found =
        std::find_if(_listeners.rbegin(), _listeners.rend(), [](const AudioListener* listener) {
            return listener && listener->IsActiveAndEnabled();
        });
    return found == _listeners.rend() ? nullptr : found->Get();
}

std::vector<Sound> AudioSystem::GatherSounds() const {
    const AudioListener* const listener = FindListener();
    std::vector<Sound> sounds;
    for (const AudioSource* source : _sources) {
        Vec3 offset{};
        if (source->IsSpatial()) {
            if (!listener) continue;
            const SceneObject& ears = listener->Object();
            offset = ears.DirectionToLocal(source->Object().Position() - ears.Position());
        }
        const float gain = source->LoudnessAt(Length(offset));
        // Written as a negation so that a gain of NaN is dropped too.
        if (!(gain >= FaintestGain)) continue;

        for (const AudioSource::Playback& playback : source->_playbacks) {
            // What began in this frame is heard from its very start: a shot is all attack.
            const bool isFresh = playback.position <= Time::Delta() * source->Pitch();
            sounds.push_back({.id = playback.id,
                              .clip = playback.clip,
                              .position = isFresh ? 0.0f : static_cast<float>(playback.position),
                              .loops = source->Loops(playback),
                              .isVoice = source->IsVoice(),
                              .gain = gain,
                              .pitch = source->Pitch(),
                              .offset = offset});
        }
    }
    return sounds;
}

void AudioSystem::MakeRoomForVoices(std::vector<Sound>& sounds) {
    float loudestVoice = 0.0f;
    for (const Sound& sound : sounds) {
        if (sound.isVoice) loudestVoice = std::max(loudestVoice, sound.gain);
    }
    // The gain is kept from frame to frame and glides to its target, so speech does not make the
    // background jump. A voice at 0.5 sets the target to 0.775; without a voice it is 1.
    _backgroundGain =
        MoveTowards(_backgroundGain, Lerp(1.0f, BackgroundGainUnderVoice, loudestVoice),
                    BackgroundGainPerSecond * Time::Delta());
    for (Sound& sound : sounds) {
        if (!sound.isVoice) sound.gain *= _backgroundGain;
    }
}

} // namespace engine
