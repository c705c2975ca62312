/*
 * Plays generated tones in a small world and checks two things: how long sources count as playing
 * on the game clock, which needs no device, and what reaches each ear. For the second, a loopback
 * output is captured and `Amplitude` measures one frequency in it, so sources of different pitch
 * can be told apart in one mix.
 */
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/Error.h"
#include "engine/scene/content/Assets.h"
#include "support/WorldTest.h"

#include <gmock/gmock.h>

#include <complex>

namespace engine {
namespace {

constexpr int ClipRate = 8000;

std::shared_ptr<AudioClip> Tone(float seconds, float hertz = 400.0f) {
    std::vector<std::int16_t> samples;
    // The tones used as loops hold whole numbers of cycles, so they repeat without a click.
    for (float i = 0; i < seconds * ClipRate; ++i) {
        samples.push_back(
            static_cast<std::int16_t>(16000 * std::sin(2 * Pi * hertz * i / ClipRate)));
    }
    return std::make_shared<AudioClip>(samples, ClipRate);
}

/// The amplitude of one frequency in the left and the right ear.
Vec2 Amplitude(const std::vector<Vec2>& frames, float hertz = 400.0f) {
    std::complex<float> left;
    std::complex<float> right;
    float time = 0;
    for (const Vec2& frame : frames) {
        // `time` counts frames, so after the loop it is their number.
        const std::complex<float> phase =
            std::polar(1.0f, 2 * Pi * hertz * time++ / AudioOutput::LoopbackRate);
        left += frame.x * phase;
        right += frame.y * phase;
    }
    // Over whole cycles a sine of amplitude A adds up to A times half the number of frames, hence
    // the doubling.
    return Vec2(std::abs(left), std::abs(right)) * 2.0f / time;
}

class AudioTest : public support::WorldTest {
protected:
    AudioTest() { RegisterAudioTypes(Types()); }

    static AudioSource& AddSource(std::shared_ptr<AudioClip> clip, Vec3 position = {}) {
        auto& source = SceneObject::Create("Source").Add<AudioSource>();
        source.Object().SetPosition(position);
        source.SetClip(std::move(clip));
        return source;
    }

    /// How much game time passes until the source falls silent.
    float TimeToSilence(const AudioSource& source) {
        const float start = Time::Now();
        PlayUntil([&] { return !source.IsPlaying(); }, 10.0f);
        return Time::Now() - start;
    }
};

class HearingTest : public AudioTest {
protected:
    static AudioSource& AddLoop(Vec3 position, float hertz = 400.0f) {
        AudioSource& source = AddSource(Tone(1.0f, hertz), position);
        source.SetLooping(true);
        source.Play();
        return source;
    }

    std::vector<Vec2> Listen() {
        Play(0.3f);
        // The first tenth of a second is thrown away, to keep the measured one clear of a change
        // just made. That one holds 40 whole cycles of 400 Hz, and 100 and 150 of the crowd's
        // other tones, so they do not leak into each other.
        output.Capture(0.1f);
        return output.Capture(0.1f);
    }

    AudioOutput& output = World::Get<AudioSystem>().OpenLoopback();
    SceneObject& ears = SceneObject::Create("Ears").Add<AudioListener>().Object();
};

TEST_F(AudioTest, ClipsRunOnTheGameClockWithoutADevice) {
    AudioSource& source = AddSource(Tone(1.0f));
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    Play(0.5f);
    source.Play();
    EXPECT_NEAR(TimeToSilence(source), 1.0f, 0.02f) << "playing again restarts";

    source.Play();
    Play(0.5f);
    source.SetPitch(2.0f);
    // Half a second of the clip is left and runs at double speed.
    EXPECT_NEAR(TimeToSilence(source), 0.25f, 0.02f);
}

TEST_F(AudioTest, OneShotsOverlapAndCountAsPlaying) {
    AudioSource& source = AddSource(Tone(0.1f));
    source.PlayOneShot(Tone(2.0f));
    source.PlayOneShot(Tone(0.5f));
    source.Play();
    // The longest sound decides; the others neither cut it off nor queue behind it.
    EXPECT_NEAR(TimeToSilence(source), 2.0f, 0.02f);

    source.PlayOneShot(Tone(2.0f));
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioTest, OnlyARunningLoopRestartsWhenEnabledAgain) {
    AudioSource& source = AddSource(Tone(0.2f));
    source.SetLooping(true);
    source.Play();
    // Longer than the clip's 0.2 seconds, so a source that did not loop would have ended.
    Play(1.0f);
    source.SetEnabled(false);
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
    source.SetEnabled(true);
    EXPECT_TRUE(source.IsPlaying());

    source.Stop();
    source.SetEnabled(false);
    source.SetEnabled(true);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioTest, ContentNamesClipsAndACorruptOneIsAnError) {
    // Two frames of 8-bit stereo at 4 Hz.
    using namespace std::string_literals;
    // The suffix keeps the zero bytes, at the first of which a plain C string would end.
    AddFile("sounds/tiny.wav",
            "RIFF\x28\0\0\0WAVEfmt \x10\0\0\0\1\0\2\0\4\0\0\0\x08\0\0\0\2\0\x08\0"
            "data\4\0\0\0\xC0\xC0\x40\x40"s);
    const auto* source = Spawn(R"({"AudioSource": {"clip": "sounds/tiny.wav", "volume": 3,
                                                   "playOnActivate": true}})")
                             .Find<AudioSource>();
    EXPECT_TRUE(source->IsPlaying());
    // The volume of 3 is brought down to 1, and 2 frames at 4 Hz last half a second.
    EXPECT_EQ(source->Volume(), 1.0f);
    EXPECT_EQ(source->Clip()->Length(), 0.5f);

    // An empty file, one that breaks off early and one of another kind must all fail with the
    // file's name.
    for (const std::string& bytes : {""s, "RIFF\x28\0\0\0WAVEfmt "s, "not a sound at all"s}) {
        AddFile("sounds/bad.wav", bytes);
        EXPECT_THAT([] { Assets::Load<AudioClip>("sounds/bad.wav"); },
                    testing::ThrowsMessage<Error>(testing::HasSubstr("sounds/bad.wav")));
    }
}

TEST_F(HearingTest, RightIsRightWhicheverWayTheListenerFaces) {
    AudioSource& source = AddLoop({10, 0, 0});
    Vec2 heard = Amplitude(Listen());
    EXPECT_GT(heard.y, 3 * heard.x);

    source.Object().SetPosition({0, 0, 10});
    ears.SetEuler({0, 90, 0});
    heard = Amplitude(Listen());
    EXPECT_GT(heard.x, 3 * heard.y) << "after a right turn, what was ahead is on the left";
}

TEST_F(HearingTest, SoundsFadeWithDistanceUnlessTheyHaveNoPlace) {
    AudioSource& source = AddLoop({0, 0, 20});
    const float near = Amplitude(Listen()).x;
    source.Object().SetPosition({0, 0, 40});
    // Twice as far is half as loud.
    EXPECT_NEAR(Amplitude(Listen()).x / near, 0.5f, 0.05f);

    // Distance silences the source here; once it has no place, it is louder than it was at 20.
    source.Object().SetPosition({0, 0, 1000});
    EXPECT_LT(Amplitude(Listen()).x, 1e-4f);
    source.SetSpatial(false);
    EXPECT_GT(Amplitude(Listen()).x, near);

    Destroy(source.Object());
    EXPECT_LT(Amplitude(Listen()).x, 1e-4f);
}

TEST_F(HearingTest, InACrowdTheQuietestGoSilentButNeverAVoiceAndNothingClips) {
    const AudioSource& faint = AddLoop({0, 0, 30}, 1000.0f);
    AddLoop({0, 0, 40}, 1500.0f).SetVoice(true);
    // With the two above, there are two more sources than channels. These are the nearest, and
    // they run in step, so their peaks add up and put the limit on the mix to the test.
    for (std::size_t i = 0; i < AudioOutput::ChannelCount; ++i)
        AddLoop({0, 0, 10});

    const std::vector<Vec2> frames = Listen();
    // The voice is farther away than the faint tone, yet it keeps a channel. The faint one goes
    // unheard but still counts as playing.
    EXPECT_GT(Amplitude(frames, 1500.0f).x, 10 * Amplitude(frames, 1000.0f).x);
    EXPECT_TRUE(faint.IsPlaying());
    EXPECT_LE(std::ranges::max(frames, {}, &Vec2::x).x, 1.001f);
}

} // namespace
} // namespace engine
