/*
 * Plays a changing list of sounds on a fixed set of OpenAL sources. Each call of `Play` frees the
 * channels whose sounds are no longer listed, deletes the buffers of clips that are gone, adjusts
 * the sounds that go on and starts the new ones on free channels. A clip is uploaded at its first
 * use, and channels that play it share the buffer. The same mixing serves a sound card and a
 * loopback device, from which `Capture` pulls the result.
 */
#include "engine/audio/AudioOutput.h"

#include "engine/core/Error.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>

#include <fcntl.h>
#include <unistd.h>

namespace engine {
namespace {

/// Air swallows treble: it is halved over this distance, which makes far guns thud.
constexpr float TrebleHalvingDistance = 70.0f;
/// A sound nearer than this surrounds the listener, as the own engine does.
constexpr float SourceRadius = 2.0f;

/// Silences standard error while it lives. The system's sound libraries print pages of complaints
/// on a machine without a sound card.
class QuietStandardError {
public:
    QuietStandardError() {
        const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
        dup2(nowhere, STDERR_FILENO);
        close(nowhere);
    }
    ~QuietStandardError() {
        dup2(_saved, STDERR_FILENO);
        close(_saved);
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    // This initializer runs before the constructor's body, so it saves the real standard error and
    // not the replacement.
    int _saved = dup(STDERR_FILENO);
};

// Takes over the device: it passes to the output, or is closed here if no context can be made. The
// attributes are pairs of key and value, and the 0 added last ends the list.
std::unique_ptr<AudioOutput> Open(ALCdevice* device, std::vector<ALCint> attributes) {
    if (!device) return nullptr;
    // The limiter keeps a barrage from clipping.
    attributes.insert(attributes.end(), {ALC_OUTPUT_LIMITER_SOFT, ALC_TRUE, 0});
    ALCcontext* const context = alcCreateContext(device, attributes.data());
    if (!context) {
        alcCloseDevice(device);
        return nullptr;
    }
    return std::make_unique<AudioOutput>(device, context);
}

} // namespace

std::unique_ptr<AudioOutput> AudioOutput::OpenSoundCard() {
    const QuietStandardError quiet;
    return Open(alcOpenDevice(nullptr), {});
}

std::unique_ptr<AudioOutput> AudioOutput::OpenLoopback() {
    const QuietStandardError quiet;
    // Stereo floats match the layout of `Vec2`, so `Capture` can have the frames rendered straight
    // into its vector.
    std::unique_ptr<AudioOutput> output =
        Open(alcLoopbackOpenDeviceSOFT(nullptr),
             {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
              ALC_FREQUENCY, LoopbackRate});
    if (!output) throw Error("OpenAL offers no loopback device");
    return output;
}

AudioOutput::AudioOutput(ALCdevice* device, ALCcontext* context)
    : _device(device), _context(context), _channels(ChannelCount) {
    // The `al` calls act on the current context, so this has to come before the filter and the
    // sources are made.
    alcMakeContextCurrent(_context);
    // Gains arrive with the distance already in them, because they also decide who gets a channel.
    alDistanceModel(AL_NONE);
    alGenFilters(1, &_airFilter);
    alFilteri(_airFilter, AL_FILTER_TYPE, AL_FILTER_LOWPASS);
    for (Channel& channel : _channels) {
        alGenSources(1, &channel.source);
        alSourcef(channel.source, AL_SOURCE_RADIUS, SourceRadius);
    }
}

AudioOutput::~AudioOutput() {
    // The order matters: OpenAL does not delete a buffer that a source still uses, the objects
    // need their context to be current, and the context has to be released before it is destroyed
    // and the device closed.
    for (const Channel& channel : _channels)
        alDeleteSources(1, &channel.source);
    for (const Buffer& buffer : _buffers)
        alDeleteBuffers(1, &buffer.name);
    alDeleteFilters(1, &_airFilter);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(_context);
    alcCloseDevice(_device);
}

void AudioOutput::Play(std::span<const Sound> sounds) {
    for (Channel& channel : _channels) {
        if (channel.soundId != 0 && std::ranges::count(sounds, channel.soundId, &Sound::id) == 0) {
            Release(channel);
        }
    }
    // This follows the releases, because a buffer has to be detached before it can be deleted. The
    // listed sounds keep their own clips alive, so no buffer still in use is dropped.
    DeleteUnusedBuffers();

    for (const Sound& sound : sounds) {
        const auto playing = std::ranges::find(_channels, sound.id, &Channel::soundId);
        // Channels are matched by id, so a sound that has run out but is still listed is adjusted
        // and not started again. A new sound that finds no free channel is skipped, and gets
        // another chance if it is listed in the next call.
        if (playing != _channels.end()) {
            Adjust(*playing, sound);
        } else if (const auto free = std::ranges::find(_channels, 0u, &Channel::soundId);
                   free != _channels.end()) {
            Start(*free, sound);
        }
    }
}

std::vector<Vec2> AudioOutput::Capture(float seconds) {
    // Half a second gives 22050 frames, each a left and a right sample.
    const int count = RoundToInt(seconds * LoopbackRate);
    std::vector<Vec2> frames(static_cast<std::size_t>(count));
    alcRenderSamplesSOFT(_device, frames.data(), count);
    return frames;
}

void AudioOutput::Release(Channel& channel) {
    alSourceStop(channel.source);
    // Stopping alone would leave the buffer attached, and `DeleteUnusedBuffers` could not delete
    // it.
    alSourcei(channel.source, AL_BUFFER, AL_NONE);
    channel.soundId = 0;
}

void AudioOutput::Start(Channel& channel, const Sound& sound) {
    channel.soundId = sound.id;
    alSourcei(channel.source, AL_BUFFER, static_cast<ALint>(FindBuffer(sound.clip)));
    alSourcef(channel.source, AL_SEC_OFFSET, sound.position);
    // Gain, place and filter are set before the source plays, so its first samples are already
    // right.
    Adjust(channel, sound);
    alSourcePlay(channel.source);
}

void AudioOutput::Adjust(const Channel& channel, const Sound& sound) const {
    alSourcef(channel.source, AL_GAIN, sound.gain);
    alSourcef(channel.source, AL_PITCH, sound.pitch);
    alSourcei(channel.source, AL_LOOPING, sound.loops);
    // OpenAL's listener stays at the origin and looks along -z.
    alSource3f(channel.source, AL_POSITION, sound.offset.x, sound.offset.y, -sound.offset.z);
    // A sound 70 away keeps half its treble, one 140 away a quarter, and one without a place all
    // of it, as its offset is zero.
    alFilterf(_airFilter, AL_LOWPASS_GAINHF,
              std::exp2(-Length(sound.offset) / TrebleHalvingDistance));
    // A source copies the filter's settings when the filter is attached. That lets one filter
    // serve all channels, but it has to be attached again after each change.
    alSourcei(channel.source, AL_DIRECT_FILTER, static_cast<ALint>(_airFilter));
}

unsigned AudioOutput::FindBuffer(const std::shared_ptr<AudioClip>& clip) {
    for (const Buffer& buffer : _buffers) {
        if (buffer.clip.lock() == clip) return buffer.name;
    }
    // The entry refers to the clip weakly, so having been played does not keep a clip in memory.
    Buffer& buffer = _buffers.emplace_back(Buffer{clip});
    alGenBuffers(1, &buffer.name);
    alBufferData(buffer.name, AL_FORMAT_MONO16, clip->Samples().data(),
                 static_cast<ALsizei>(clip->Samples().size_bytes()), clip->SampleRate());
    return buffer.name;
}

void AudioOutput::DeleteUnusedBuffers() {
    std::erase_if(_buffers, [](const Buffer& buffer) {
        if (!buffer.clip.expired()) return false;
        // The entry holds just the buffer's name and would not free it when erased.
        alDeleteBuffers(1, &buffer.name);
        return true;
    });
}

} // namespace engine
