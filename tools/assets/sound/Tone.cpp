/*
 * Generates a tone from a layer's settings and reads written tunes into timed notes. RenderTone
 * makes the raw wave, sends it through whichever of the three filters are set, one after another,
 * and shapes its loudness last. Pitch, cutoffs and level are all Sweeps, read by progress from 0
 * to 1 over the tone. ReadTune is separate: it yields frequencies and beats, which the caller
 * turns into seconds.
 */
#include "assets/sound/Tone.h"

#include "engine/core/Random.h"
#include "engine/core/Text.h"

#include <fmt/core.h>

namespace assets {
namespace {

constexpr float TwoPi = 2 * engine::Pi;

// The order must match the list of choices in Generate, whose index is cast to this type.
enum class Wave { Sine, Triangle, Saw, Square, Noise, Crackle };

/// A frequency that glides, evenly to the ear, through values spread over a tone's length.
class Sweep {
public:
    // Given values must be above 0, because At takes ratios of them. The fallback is not checked,
    // so a fallback of 0 can stand for "not set".
    Sweep(const Json& layer, std::string_view key, float fallback) : _values{fallback} {
        const Json* const values = layer.Find(key);
        if (!values) return;
        _values =
            values->IsArray() ? values->As<std::vector<float>>() : std::vector{values->As<float>()};
        if (_values.empty() || std::ranges::min(_values) <= 0)
            values->Fail("expected numbers above 0");
    }

    bool IsSet() const { return _values[0] > 0; }

    // Values are spaced evenly and joined by equal ratios: 100 and 400 give 200 halfway, not 250.
    // Progress must not be negative; from 1 on it yields the last value.
    float At(float progress) const {
        const float position = progress * static_cast<float>(_values.size() - 1);
        const auto index = static_cast<std::size_t>(position);
        if (index + 1 >= _values.size()) return _values.back();
        return _values[index] * std::pow(_values[index + 1] / _values[index], glm::fract(position));
    }

private:
    std::vector<float> _values;
};

/// Rounds off a jump at phase 0 over one sample either side, which keeps it from aliasing.
float JumpCorrection(float phase, float step) {
    if (phase < step) return -engine::Square(1.0f - phase / step);
    if (phase > 1.0f - step) return engine::Square(1.0f + (phase - 1.0f) / step);
    return 0.0f;
}

float Saw(float phase, float step) {
    return 2 * phase - 1 - JumpCorrection(phase, step);
}

float Oscillate(Wave wave, float phase, float step, engine::RandomSource& random) {
    switch (wave) {
    case Wave::Sine: return std::sin(TwoPi * phase);
    case Wave::Triangle: return 4 * std::abs(phase - 0.5f) - 1;
    case Wave::Saw: return Saw(phase, step);
    // Two saws half a cycle apart cancel each other's slope: phase 0.25 gives -0.5 - 0.5 = -1, and
    // phase 0.75 gives 1. Both edges inherit the saw's rounding.
    case Wave::Square: return Saw(phase, step) - Saw(glm::fract(phase + 0.5f), step);
    case Wave::Noise: return random.Range(-1.0f, 1.0f);
    // The step serves as the chance of a click, so a higher pitch crackles more densely.
    case Wave::Crackle: return random.Value() < step ? random.Range(-1.0f, 1.0f) : 0.0f;
    }
    return 0.0f;
}

Samples Generate(const Json& layer, float seconds, float hertz, std::uint64_t seed) {
    const auto wave = static_cast<Wave>(
        layer["wave"].AsChoice({"sine", "triangle", "saw", "square", "noise", "crackle"}));
    const Sweep pitch(layer, "pitch", 1.0f);
    const Vec2 vibrato = layer.Get("vibrato", Vec2(0.0f));
    engine::RandomSource random(seed);

    Samples tone(SampleCount(seconds));
    float phase = 0;
    for (std::size_t i = 0; i < tone.size(); ++i) {
        const float time = static_cast<float>(i) / SampleRate;
        // Vibrato is a rate in hertz and a share of the pitch: (5, 0.01) sways by 1% either way
        // five times a second.
        const float wobble = 1.0f + vibrato.y * std::sin(TwoPi * vibrato.x * time);
        const float step = hertz * pitch.At(time / seconds) * wobble / SampleRate;
        tone[i] = Oscillate(wave, phase, step, random);
        // Phase is accumulated and not computed from the time, so the wave stays continuous while
        // its pitch glides.
        phase = glm::fract(phase + step);
    }
    return tone;
}

void ApplyFilter(Samples& tone, const Sweep& cutoff, float resonance,
                 float Filter::Output::*output) {
    constexpr std::size_t RetuneEvery = 16;
    if (!cutoff.IsSet()) return;
    Filter filter;
    for (std::size_t i = 0; i < tone.size(); ++i) {
        // Retuning costs a tangent and often a power, so it happens every 16 samples, about 0.7
        // ms. The filter keeps its state across it.
        if (i % RetuneEvery == 0) {
            filter.Tune(cutoff.At(static_cast<float>(i) / static_cast<float>(tone.size())),
                        resonance);
        }
        tone[i] = filter.Step(tone[i]).*output;
    }
}

void ApplyEnvelope(Samples& tone, const Json& layer, float seconds) {
    // The floor of 1 ms avoids a division by zero and softens the click of an abrupt start or end.
    const float attack = std::max(layer.Get("attack", 0.0f), 1e-3f);
    const float release = std::max(layer.Get("release", 0.01f), 1e-3f);
    const float decay = layer.Get("decay", engine::Infinity);
    const Vec2 tremolo = layer.Get("tremolo", Vec2(0.0f));
    const Sweep level(layer, "level", 1.0f);
    for (std::size_t i = 0; i < tone.size(); ++i) {
        const float time = static_cast<float>(i) / SampleRate;
        // Both ramps multiply: in a tone of 0.5 seconds with a release of 0.1, the factor at 0.45
        // is 0.5.
        const float ends =
            engine::Clamp01(time / attack) * engine::Clamp01((seconds - time) / release);
        const float pulse = 1.0f - tremolo.y * (0.5f - 0.5f * std::cos(TwoPi * tremolo.x * time));
        // "decay" is the time to fall to about 37%; its infinite default makes the exponential 1.
        tone[i] *= ends * pulse * std::exp(-time / decay) * level.At(time / seconds);
    }
}

std::optional<float> NoteHertz(std::string_view name) {
    // A letter's index is its distance from C in semitones, and the dots stand for the black keys.
    constexpr std::string_view Semitones = "C.D.EF.G.A.B";
    if (name.size() < 2 || name[0] == '.' || Semitones.find(name[0]) == Semitones.npos)
        return std::nullopt;
    const int accidental = (name[1] == '#') - (name[1] == 'b');
    const std::optional<long long> octave =
        engine::Text::ParseInteger(name.substr(accidental ? 2 : 1));
    if (!octave) return std::nullopt;

    // A has index 9, so A4 comes to 0. Eb4 is 4 - 1 - 9 = -6, about 311 Hz.
    const long long fromA4 =
        static_cast<int>(Semitones.find(name[0])) + accidental - 9 + 12 * (*octave - 4);
    return 440.0f * std::exp2(static_cast<float>(fromA4) / 12);
}

} // namespace

Samples RenderTone(const Json& layer, float seconds, float hertz, std::uint64_t seed) {
    Samples tone = Generate(layer, seconds, hertz, seed);
    // Tune divides by the resonance, so it must stay above 0.
    const float resonance = std::max(layer.Get("q", 0.8f), 0.1f);
    ApplyFilter(tone, Sweep(layer, "lowpass", 0.0f), resonance, &Filter::Output::low);
    ApplyFilter(tone, Sweep(layer, "bandpass", 0.0f), resonance, &Filter::Output::band);
    ApplyFilter(tone, Sweep(layer, "highpass", 0.0f), resonance, &Filter::Output::high);
    ApplyEnvelope(tone, layer, seconds);
    return tone;
}

std::vector<Note> ReadTune(const Json& text) {
    std::vector<Note> notes;
    // Carried from word to word, which is how a length holds and the start adds up. "C4:2 Eb4
    // G4+C5:.5" starts at beats 0, 2 and 4.
    Note next;
    for (const std::string& word : engine::Text::Split(text.AsText(), ' ')) {
        if (word.empty() || word == "|") continue;
        const auto reject = [&] { text.Fail(fmt::format("\"{}\" is not a note", word)); };
        const std::vector<std::string> pitchAndLength = engine::Text::Split(word, ':');
        if (pitchAndLength.size() > 1) {
            // An unreadable length becomes 0 and is rejected together with zero and negative ones.
            next.length =
                static_cast<float>(engine::Text::ParseNumber(pitchAndLength[1]).value_or(0));
            if (next.length <= 0) reject();
        }
        for (const std::string& name : engine::Text::Split(pitchAndLength[0], '+')) {
            if (name == "-") continue;
            next.hertz = NoteHertz(name).value_or(0.0f);
            if (next.hertz == 0) reject();
            notes.push_back(next);
        }
        // Advances once a word, so the notes of a chord share a start and a rest takes up time
        // without adding a note.
        next.start += next.length;
    }
    return notes;
}

} // namespace assets
