#pragma once

#include "engine/audio/AudioOutput.h"
#include "engine/scene/System.h"

namespace engine {

class AudioListener;
class AudioSource;

/// Decides each frame what is heard and how loud. It has no output until it is given one, and the
/// game runs the same either way.
class AudioSystem : public System {
public:
    /// Having no sound card is one line in the log.
    void OpenSoundCard();
    AudioOutput& OpenLoopback();

    /// For sources, as they start a clip. Returns an id for that playback.
    std::uint64_t Admit(AudioSource& source);
    /// For listeners, as they are activated.
    void Admit(AudioListener& listener);
    /// The sources that have something playing, for statistics.
    std::size_t CountPlaying() const { return _sources.size(); }

private:
    void Run(Phase phase) override;

    const AudioListener* FindListener() const;
    std::vector<Sound> GatherSounds() const;
    void MakeRoomForVoices(std::vector<Sound>& sounds);

    std::unique_ptr<AudioOutput> _output;
    /// Those that have something playing.
    std::vector<Ref<AudioSource>> _sources;
    std::vector<Ref<AudioListener>> _listeners;
    std::uint64_t _lastPlaybackId = 0;
    /// The share of their loudness that the voices leave to all other sounds.
    float _backgroundGain = 1.0f;
};

} // namespace engine
