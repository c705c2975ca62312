/*
 * Decodes a WAV file into 16-bit samples in one channel, the form in which the output hands them
 * to OpenAL. SDL parses the file, then an audio stream converts the sample format and mixes the
 * channels, while the file's own sample rate is kept.
 */
#include "engine/audio/AudioClip.h"

#include "engine/core/Error.h"
#include "engine/scene/content/Content.h"

#include <SDL_audio.h>

namespace engine {

AudioClip::AudioClip(std::vector<std::int16_t> samples, int sampleRate)
    : _samples(std::move(samples)), _sampleRate(sampleRate) {}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
    const auto unreadable = [&] {
        return Error("{}: not a usable WAV file: {}", path, SDL_GetError());
    };

    const std::string file = Content::Read(path);
    SDL_AudioSpec format{};
    Uint8* data = nullptr;
    Uint32 size = 0;
    // The 1 makes SDL close the memory stream, even on failure. The stream points into `file`,
    // which has to outlive this call.
    if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(file.data(), static_cast<int>(file.size())), 1, &format,
                        &data, &size)) {
        throw unreadable();
    }
    const std::unique_ptr<Uint8, decltype(&SDL_FreeWAV)> decoded(data, SDL_FreeWAV);

    const std::unique_ptr<SDL_AudioStream, decltype(&SDL_FreeAudioStream)> converter(
        SDL_NewAudioStream(format.format, format.channels, format.freq, AUDIO_S16SYS, 1,
                           format.freq),
        SDL_FreeAudioStream);
    // Without the flush, the converter may hold back the last samples while it waits for more
    // input.
    if (!converter || SDL_AudioStreamPut(converter.get(), data, static_cast<int>(size)) != 0 ||
        SDL_AudioStreamFlush(converter.get()) != 0) {
        throw unreadable();
    }
    const int bytes = SDL_AudioStreamAvailable(converter.get());
    if (bytes <= 0) throw Error("{}: the WAV file holds no sound", path);

    std::vector<std::int16_t> samples(static_cast<std::size_t>(bytes) / sizeof(std::int16_t));
    SDL_AudioStreamGet(converter.get(), samples.data(), bytes);
    return std::make_shared<AudioClip>(std::move(samples), format.freq);
}

float AudioClip::Length() const {
    // With one channel, 22050 samples at a rate of 44100 last 0.5 seconds.
    return static_cast<float>(_samples.size()) / static_cast<float>(_sampleRate);
}

} // namespace engine
