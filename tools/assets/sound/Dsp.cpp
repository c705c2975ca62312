/*
 * Shapes mono sounds in memory and converts them to and from 16-bit WAV bytes. The effects change
 * the caller's samples in place, and Reverberate builds its tail from parallel combs followed by
 * all-pass stages in series. A Filter carries its state from one Step to the next, so each sound
 * needs a filter of its own, run from front to back. Levels are relative to a full scale of 1, and
 * larger values survive until EncodeWav clamps them.
 */
#include "assets/sound/Dsp.h"

#include "engine/core/Error.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace assets {
namespace {

constexpr float FullScale = 32767.0f;
constexpr std::size_t WavHeaderSize = 44;

void AppendLittleEndian(std::string& bytes, std::size_t value, int size) {
    for (int i = 0; i < size; ++i)
        bytes.push_back(static_cast<char>(value >> (8 * i)));
}

/// An echo every `delay` samples, each duller than the last and 60 dB down after `seconds`.
Samples Comb(const Samples& sound, std::size_t delay, float seconds) {
    constexpr float Brightness = 0.45f;
    // The trips round the loop multiply to 0.001: a delay of 2205 samples over 1 second gives
    // about 0.501 a trip, and ten trips make 0.001.
    const float feedback = std::pow(1e-3f, static_cast<float>(delay) / (seconds * SampleRate));
    Samples echo(sound.size());
    float dulled = 0;
    // The result holds echoes without the dry sound, so its first `delay` samples stay silent.
    for (std::size_t i = delay; i < sound.size(); ++i) {
        dulled += (echo[i - delay] - dulled) * Brightness;
        echo[i] = sound[i - delay] + dulled * feedback;
    }
    return echo;
}

/// Smears the sound in time and leaves its spectrum flat.
void Diffuse(Samples& sound, std::size_t delay) {
    constexpr float Feedback = 0.6f;
    Samples line(delay);
    for (std::size_t i = 0; i < sound.size(); ++i) {
        // The slot holds what was written `delay` samples ago, so it must be read before it is
        // overwritten. An impulse of 1 comes out as -0.6, then 0.64, then 0.384, each `delay`
        // samples apart.
        const float delayed = line[i % delay];
        line[i % delay] = sound[i] + delayed * Feedback;
        sound[i] = delayed - line[i % delay] * Feedback;
    }
}

} // namespace

std::size_t SampleCount(float seconds) {
    return static_cast<std::size_t>(std::lround(std::max(seconds, 0.0f) * SampleRate));
}

void Filter::Tune(float hertz, float resonance) {
    // The tangent runs off to infinity at half the sample rate, so the cutoff stops at 0.48 of the
    // rate, 10584 Hz. The integrator states are left alone, which lets a sweep retune in the
    // middle of a sound.
    _gain = std::tan(std::numbers::pi_v<float> * std::min(hertz / SampleRate, 0.48f));
    _damping = 1.0f / resonance;
}

Filter::Output Filter::Step(float input) {
    // Both integrators are trapezoidal; solving their loop for the high-pass output gives this.
    const float high =
        (input - (_damping + _gain) * _bandState - _lowState) / (1.0f + _gain * (_damping + _gain));
    const float band = _gain * high + _bandState;
    const float low = _gain * band + _lowState;
    _bandState = band + _gain * high;
    _lowState = low + _gain * band;
    return {low, band, high};
}

void MixInto(Samples& mix, const Samples& sound, std::size_t start, float gain) {
    // The mix never shrinks, and the samples gained are zero, so a late start leaves silence
    // before it.
    mix.resize(std::max(mix.size(), start + sound.size()));
    for (std::size_t i = 0; i < sound.size(); ++i)
        mix[start + i] += sound[i] * gain;
}

void Normalize(Samples& sound, float peak) {
    float largest = 0;
    for (const float sample : sound)
        largest = std::max(largest, std::abs(sample));
    // Silence has no peak to scale and would otherwise turn into NaN through 0 / 0.
    if (largest == 0) return;
    for (float& sample : sound)
        sample *= peak / largest;
}

void Saturate(Samples& sound, float drive) {
    // A known peak of 1 makes `drive` mean the same for quiet and loud input; drive 2 then peaks
    // at tanh(2), about 0.96.
    Normalize(sound, 1.0f);
    for (float& sample : sound)
        sample = std::tanh(sample * drive);
}

void LimitBand(Samples& sound, float lowHertz, float highHertz) {
    Filter bottom;
    Filter top;
    bottom.Tune(lowHertz, 0.8f);
    top.Tune(highHertz, 1.1f);
    for (float& sample : sound)
        sample = top.Step(bottom.Step(sample).high).low;
}

void Reverberate(Samples& sound, float seconds, float wet) {
    // Comb returns as many samples as it is given, so the room for the tail must exist before the
    // echoes are made.
    sound.resize(sound.size() + SampleCount(seconds));
    // Prime lengths keep the echoes from piling up into a pitch.
    Samples tail;
    for (const std::size_t delay : {887u, 1051u, 1277u, 1493u, 1789u, 2111u}) {
        MixInto(tail, Comb(sound, delay, seconds), 0, 0.25f);
    }
    for (const std::size_t delay : {347u, 113u, 37u})
        Diffuse(tail, delay);
    MixInto(sound, tail, 0, wet);
}

void TrimSilence(Samples& sound) {
    const auto isAudible = [](float sample) { return std::abs(sample) > 0.004f; };
    // base() points just past the last audible sample. A wholly silent sound becomes empty here.
    // The threshold is absolute, so the level should be set beforehand.
    sound.erase(std::find_if(sound.rbegin(), sound.rend(), isAudible).base(), sound.end());
    sound.erase(sound.begin(), std::ranges::find_if(sound, isAudible));
}

void FadeOut(Samples& sound, float seconds) {
    const std::size_t count = std::min(SampleCount(seconds), sound.size());
    for (std::size_t i = 0; i < count; ++i) {
        // Counted from the end: with a count of 4 the last sample is multiplied by 0, those before
        // it by 0.25, 0.5 and 0.75.
        sound[sound.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(count);
    }
}

void FoldIntoLoop(Samples& sound, std::size_t length) {
    // `length` must be above 0. With a length of 100, sample 250 is added to sample 50; a shorter
    // sound is padded with silence.
    for (std::size_t i = length; i < sound.size(); ++i)
        sound[i % length] += sound[i];
    sound.resize(length);
}

std::string EncodeWav(const Samples& sound) {
    const std::size_t dataSize = sound.size() * 2;
    std::string bytes = "RIFF";
    // The RIFF size leaves out its own 8 leading bytes, so an empty sound stores 36.
    AppendLittleEndian(bytes, WavHeaderSize - 8 + dataSize, 4);
    bytes += "WAVEfmt ";
    AppendLittleEndian(bytes, 16, 4);             // size of the format block
    AppendLittleEndian(bytes, 1, 2);              // integer samples
    AppendLittleEndian(bytes, 1, 2);              // channels
    AppendLittleEndian(bytes, SampleRate, 4);     // frames a second
    AppendLittleEndian(bytes, SampleRate * 2, 4); // bytes a second
    AppendLittleEndian(bytes, 2, 2);              // bytes a frame
    AppendLittleEndian(bytes, 16, 2);             // bits a sample
    bytes += "data";
    AppendLittleEndian(bytes, dataSize, 4);
    for (const float sample : sound) {
        const long value = std::lround(std::clamp(sample, -1.0f, 1.0f) * FullScale);
        AppendLittleEndian(bytes, static_cast<std::uint16_t>(value), 2);
    }
    return bytes;
}

Samples DecodeWav(std::string_view bytes) {
    // Everything but the two sizes, which a synthesiser writing to a pipe cannot know.
    const auto format = [](std::string_view wav) { return wav.substr(8, WavHeaderSize - 12); };
    // The length test comes first because substr throws when its start lies past the end.
    if (bytes.size() < WavHeaderSize || format(bytes) != format(EncodeWav({}))) {
        throw engine::Error("expected 16-bit mono sound at 22050 Hz");
    }
    Samples sound;
    for (std::size_t i = WavHeaderSize; i + 1 < bytes.size(); i += 2) {
        // Unsigned bytes keep the low one from smearing its sign over the high one; the cast to 16
        // bits then restores the sample's sign.
        const int bits =
            static_cast<std::uint8_t>(bytes[i]) | static_cast<std::uint8_t>(bytes[i + 1]) << 8;
        sound.push_back(static_cast<std::int16_t>(bits) / FullScale);
    }
    return sound;
}

} // namespace assets
