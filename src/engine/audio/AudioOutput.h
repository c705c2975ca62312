#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"

struct ALCcontext_struct;
struct ALCdevice_struct;

namespace engine {

/// A clip that should be heard now.
struct Sound {
    /// The same from frame to frame for as long as it plays.
    std::uint64_t id = 0;
    std::shared_ptr<AudioClip> clip;
    /// Where in the clip to begin, in seconds, if it is not being heard yet.
    float position = 0.0f;
    bool loops = false;
    bool isVoice = false;
    float gain = 1.0f;
    float pitch = 1.0f;
    /// From the listener, along its axes; zero for a sound without a place.
    Vec3 offset{};
};

/// The mixer and its sound card, through OpenAL. There is at most one at a time.
class AudioOutput {
public:
    /// How many sounds are heard at once.
    static constexpr std::size_t ChannelCount = 48;
    static constexpr int LoopbackRate = 44100;

    /// None when the machine has no sound card.
    static std::unique_ptr<AudioOutput> OpenSoundCard();
    /// An output that plays only into `Capture`.
    static std::unique_ptr<AudioOutput> OpenLoopback();

    AudioOutput(ALCdevice_struct* device, ALCcontext_struct* context);
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    /// Makes these sounds, at most `ChannelCount`, the only ones playing.
    void Play(std::span<const Sound> sounds);
    /// Mixes the next stretch of a loopback output: left in x, right in y.
    std::vector<Vec2> Capture(float seconds);

private:
    struct Channel {
        unsigned source = 0;
        /// 0 while it is free.
        std::uint64_t soundId = 0;
    };
    struct Buffer {
        std::weak_ptr<AudioClip> clip;
        unsigned name = 0;
    };

    void Release(Channel& channel);
    void Start(Channel& channel, const Sound& sound);
    void Adjust(const Channel& channel, const Sound& sound) const;
    unsigned FindBuffer(const std::shared_ptr<AudioClip>& clip);
    void DeleteUnusedBuffers();

    ALCdevice_struct* _device;
    ALCcontext_struct* _context;
    std::vector<Channel> _channels;
    std::vector<Buffer> _buffers;
    unsigned _airFilter = 0;
};

} // namespace engine
