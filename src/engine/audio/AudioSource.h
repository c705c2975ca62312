#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

namespace engine {

/// Plays clips from its object's place: its own clip, and any number of one-shots on top.
///
/// Clips run on the game clock, so `IsPlaying` gives the same answers with and without a sound card
/// and whether or not anybody is near enough to hear. A source that is disabled or on an inactive
/// object is silent and ignores requests to play.
class AudioSource : public Component {
public:
    static void Describe(TypeBuilder<AudioSource>& type);

    /// Starts its own clip from the beginning; one-shots go on.
    void Play();
    /// Plays `clip` once, over whatever else is playing. None is ignored.
    void PlayOneShot(std::shared_ptr<AudioClip> clip);
    /// Ends its own clip and all one-shots.
    void Stop();
    /// True from the call that starts a clip or a one-shot until the last of them has ended.
    bool IsPlaying() const;

    const std::shared_ptr<AudioClip>& Clip() const { return _clip; }
    /// Another clip stops the one before it.
    void SetClip(std::shared_ptr<AudioClip> clip);
    float Volume() const { return _volume; }
    /// Clamped to 0..1.
    void SetVolume(float volume);
    float Pitch() const { return _pitch; }
    /// The speed of playing: 2 is an octave up and half as long.
    void SetPitch(float pitch);
    bool IsLooping() const { return _loop; }
    void SetLooping(bool loop);
    /// A source that is not spatial, such as music or the intercom, sounds the same everywhere.
    bool IsSpatial() const { return _spatial; }
    void SetSpatial(bool spatial) { _spatial = spatial; }
    /// Speech is never dropped for louder sounds, and turns all others down while it is heard.
    bool IsVoice() const { return _voice; }
    void SetVoice(bool voice) { _voice = voice; }

    /// How loud it is, 0..1, for a listener at that distance.
    float LoudnessAt(float distance) const;

private:
    friend class AudioSystem;

    /// One run through a clip.
    struct Playback {
        std::uint64_t id = 0;
        std::shared_ptr<AudioClip> clip;
        bool isOneShot = false;
        /// Seconds into the clip at `_syncTime`.
        double position = 0.0;
    };

    void OnSettingsRead(const Json& settings) override;
    void OnActivated() override;
    void OnDeactivated() override;

    void Start(std::shared_ptr<AudioClip> clip, bool isOneShot);
    void StopOwnClip();
    /// Moves the playbacks on to the present and drops those that have ended.
    void Sync();
    bool Loops(const Playback& playback) const { return _loop && !playback.isOneShot; }
    double PositionNow(const Playback& playback) const;
    bool HasEnded(const Playback& playback) const;

    std::shared_ptr<AudioClip> _clip;
    float _volume = 1.0f;
    float _pitch = 1.0f;
    bool _loop = false;
    bool _playOnActivate = false;
    bool _spatial = true;
    bool _voice = false;
    /// Full volume up to here, then half as loud at each doubling of the distance.
    float _minDistance = 10.0f;
    float _maxDistance = 600.0f;

    std::vector<Playback> _playbacks;
    double _syncTime = 0.0;
    bool _resumesLoop = false;
};

} // namespace engine
