/*
 * Renders recipes into samples and writes them out as WAV files. A layer passes through
 * RenderLayer, RenderRepeats, RenderTune and RenderOnce, which calls RenderLayer again for the
 * layers under "add". Context travels by value, so what a layer changes reaches its descendants
 * but not its siblings' settings or its parent. Effects work on the finished mix of a layer,
 * children included, while "gain" and "at" of a child are applied by its parent.
 */
#include "assets/sound/SoundBaker.h"

#include "assets/driver/Hash.h"
#include "assets/driver/RecipeBook.h"
#include "assets/sound/Speech.h"
#include "assets/sound/Tone.h"

namespace assets {
namespace {

/// Leaves room for the overshoot of resampling.
constexpr float LoudestPeak = 0.9f;
constexpr float DeclickSeconds = 0.01f;

/// What a layer hands down to the layers that it adds.
struct Context {
    // Changed for each repeat, note and child, so that their noise differs.
    std::uint32_t seed = 0;
    int depth = 0;
    float seconds = 1.0f;
    // A factor for the layer's "pitch". At 1, without notes or "tune", "pitch" is itself in hertz.
    float hertz = 1.0f;
    float beatSeconds = 0.5f;
};

/// Builds sounds from layers; docs/content.md has the language. Every layer is brought to full
/// scale before its "gain" applies, so gains read as a balance between layers.
class Synthesiser {
public:
    explicit Synthesiser(const RecipeBook& book) : _book(book) {}

    Samples Render(const std::string& name) const {
        const Json recipe = _book.Resolve(_book.Entries()[name]);
        // Seeding from the name lets entries with equal recipes differ in their noise.
        Samples sound = RenderLayer(recipe, {.seed = static_cast<std::uint32_t>(HashBytes(name))});
        if (sound.empty()) recipe.Fail("this sound is empty");
        if (const Json* const loop = recipe.Find("loop")) {
            const std::size_t length = SampleCount(loop->As<float>());
            if (length == 0) loop->Fail("a loop needs a length");
            // A loop is neither trimmed nor faded, since either would leave a gap or a dip at the
            // seam.
            FoldIntoLoop(sound, length);
        } else {
            TrimSilence(sound);
            FadeOut(sound, DeclickSeconds);
        }
        // This comes last because folding adds samples together and may raise the peak. A gain of
        // 0.5 gives a peak of 0.45, and gains above 1 still give 0.9.
        Normalize(sound, LoudestPeak * std::min(recipe.Get("gain", 1.0f), 1.0f));
        return sound;
    }

private:
    Samples RenderLayer(const Json& layer, Context context) const {
        // The context is a copy, so this counts nesting and not the number of layers; it ends the
        // recursion of a recipe that adds itself.
        if (++context.depth > RecipeBook::MaxDepth) layer.Fail("this part contains itself");
        layer.AllowOnly({"wave",  "pitch",   "length",  "attack",  "decay",      "release",
                         "level", "vibrato", "tremolo", "lowpass", "bandpass",   "highpass",
                         "q",     "say",     "voice",   "speed",   "voicePitch", "notes",
                         "tempo", "tune",    "at",      "gain",    "repeat",     "loose",
                         "drive", "band",    "reverb",  "loop",    "add"});
        context.seconds = layer.Get("length", context.seconds);
        // Tuning multiplies down the tree, whereas "length" and "tempo" replace the inherited
        // value. A tempo of 120 gives beats of 0.5 seconds.
        context.hertz *= layer.Get("tune", 1.0f);
        if (const float tempo = layer.Get("tempo", 0.0f); tempo > 0)
            context.beatSeconds = 60 / tempo;

        Samples sound = RenderRepeats(layer, context);
        // The order is audible: saturation adds overtones to the limited band, and the reverb then
        // rings with the saturated sound.
        if (const Json* const band = layer.Find("band")) {
            LimitBand(sound, band->As<Vec2>().x, band->As<Vec2>().y);
        }
        if (const Json* const drive = layer.Find("drive")) Saturate(sound, drive->As<float>());
        if (const Json* const room = layer.Find("reverb")) {
            Reverberate(sound, room->As<Vec2>().x, room->As<Vec2>().y);
        }
        Normalize(sound, 1.0f);
        return sound;
    }

    Samples RenderRepeats(const Json& layer, Context context) const {
        const Vec2 countAndPeriod = layer.Get("repeat", Vec2(1.0f, 0.0f));
        // Machines are not clockwork: each repeat may be this much late, softer and out of tune.
        const float looseness = layer.Get("loose", 0.0f);
        Samples sound;
        // A fractional count rounds up: 2.5 runs for i = 0, 1 and 2.
        for (float i = 0; i < countAndPeriod.x; ++i) {
            Context copy = context;
            copy.seed = context.seed * 31 + static_cast<std::uint32_t>(i);
            const auto slack = [&](int which) {
                return looseness * std::abs(SignedHash(copy.seed, which));
            };
            // With "loose" at 0.2 and hashes of 1, the pitch rises by 5%, the start slips by a
            // fifth of a period and the gain drops to 0.8.
            copy.hertz *= 1.0f + slack(0) / 4;
            MixInto(sound, RenderTune(layer, copy), SampleCount((i + slack(1)) * countAndPeriod.y),
                    1.0f - slack(2));
        }
        return sound;
    }

    Samples RenderTune(const Json& layer, Context context) const {
        const Json* const tune = layer.Find("notes");
        if (!tune) return RenderOnce(layer, context);

        Samples sound;
        for (const Note& note : ReadTune(*tune)) {
            Context played = context;
            played.seed = context.seed++;
            played.hertz *= note.hertz;
            // "length" is in seconds and overrides the written one. Otherwise a note of 2 beats at
            // 0.5 seconds a beat lasts 1 second.
            played.seconds = layer.Get("length", note.length * context.beatSeconds);
            MixInto(sound, RenderOnce(layer, played), SampleCount(note.start * context.beatSeconds),
                    1.0f);
        }
        return sound;
    }

    Samples RenderOnce(const Json& layer, Context context) const {
        Samples sound;
        if (layer.Find("wave"))
            sound = RenderTone(layer, context.seconds, context.hertz, context.seed);
        // Speech replaces the tone if a layer has both; a layer with neither is a plain group for
        // its children.
        if (layer.Find("say")) sound = Speak(layer);
        // Levelled before the children are mixed in, so that their gains compare with a full-scale
        // parent.
        Normalize(sound, 1.0f);
        for (const Json& recipe : layer.Items("add")) {
            const Json child = _book.Resolve(recipe);
            ++context.seed;
            MixInto(sound, RenderLayer(child, context), SampleCount(child.Get("at", 0.0f)),
                    child.Get("gain", 1.0f));
        }
        return sound;
    }

    const RecipeBook& _book;
};

} // namespace

void BakeSounds(BakeJob& job) {
    const RecipeBook book(job, job.RecipePath());
    for (const auto& [name, recipe] : book.Entries().Members()) {
        job.Write("sounds/" + name + ".wav", EncodeWav(Synthesiser(book).Render(name)));
    }
}

} // namespace assets
