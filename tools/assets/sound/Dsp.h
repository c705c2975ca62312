#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace assets {

/// The speech synthesiser's own rate, and enough for engines, guns and brass.
constexpr int SampleRate = 22050;

/// Mono sound at `SampleRate`; full scale is 1.
using Samples = std::vector<float>;

std::size_t SampleCount(float seconds);

/// A two-pole state-variable filter, which stays stable while its frequency sweeps.
class Filter {
public:
    struct Output {
        float low;
        float band;
        float high;
    };

    void Tune(float hertz, float resonance);
    Output Step(float input);

private:
    float _gain = 0;
    float _damping = 1;
    float _bandState = 0;
    float _lowState = 0;
};

/// Adds `sound` to `mix` from a sample on, lengthening `mix` as needed.
void MixInto(Samples& mix, const Samples& sound, std::size_t start, float gain);
/// Scales the sound so that its largest sample has that size.
void Normalize(Samples& sound, float peak);
/// Soft saturation; a higher drive makes a sound denser and rougher at the same peak.
void Saturate(Samples& sound, float drive);
void LimitBand(Samples& sound, float lowHertz, float highHertz);
/// Adds a diffuse tail that dies away within `seconds`.
void Reverberate(Samples& sound, float seconds, float wet);
void TrimSilence(Samples& sound);
void FadeOut(Samples& sound, float seconds);
/// Wraps whatever rings on past `length` round to the start, so that the sound loops seamlessly.
void FoldIntoLoop(Samples& sound, std::size_t length);

/// 16-bit mono WAV.
std::string EncodeWav(const Samples& sound);
/// Reads what `EncodeWav` and the speech synthesiser write.
Samples DecodeWav(std::string_view bytes);

} // namespace assets
