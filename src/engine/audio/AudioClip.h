#pragma once

#include "engine/scene/content/Asset.h"

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

/// A sound in memory, in one channel so that it can come from a place.
class AudioClip : public Asset {
public:
    AudioClip(std::vector<std::int16_t> samples, int sampleRate);

    /// Reads a WAV file of any sample format; several channels are mixed into one.
    static std::shared_ptr<AudioClip> Load(const std::string& path);

    /// In seconds.
    float Length() const;
    int SampleRate() const { return _sampleRate; }
    std::span<const std::int16_t> Samples() const { return _samples; }

private:
    std::vector<std::int16_t> _samples;
    int _sampleRate;
};

} // namespace engine
