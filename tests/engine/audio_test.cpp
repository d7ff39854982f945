/*
 * Checks sound clip synthesis and the playback component built on it. The clip tests judge raw
 * 16-bit samples by zero crossings, peak and energy. The source tests step a `Runtime` frame by
 * frame and compare the lines an audio output has recorded. The output, the channel volumes and
 * the built-in recording are shared through `Audio`, so the fixture resets them before each test
 * and drops a custom output afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Runtime.h"

using namespace engine;

namespace {

using Lines = std::vector<std::string>;

// Counts sign changes between neighbours in [from, to), with zero taken as non-negative: 5, 0, -3
// gives one crossing, at the last pair. A periodic tone crosses twice per period, so over half a
// second the count is about its frequency in hertz.
int ZeroCrossings(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
    int crossings = 0;
    for (std::size_t i = from + 1; i < to; ++i)
        if ((s[i - 1] < 0) != (s[i] < 0)) ++crossings;
    return crossings;
}

int Peak(const std::vector<std::int16_t>& s) {
    int peak = 0;
    for (std::int16_t v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
    return peak;
}

TEST(AudioClip, GeneratedTonesHaveTheirPitchLengthAndVolume) {
    ClipPtr tone = AudioClip::Tone(440, 0.5f, 0.5f);
    EXPECT_TRUE(tone->isGenerated());
    EXPECT_EQ(tone->name(), "tone 440 Hz");
    // Half a second at 44100 samples a second.
    EXPECT_EQ(tone->samples().size(), 22050u);
    EXPECT_FLOAT_EQ(tone->length(), 0.5f);
    // 440 Hz for half a second is 220 periods with two crossings each; the tolerance covers the
    // faded ends.
    EXPECT_NEAR(ZeroCrossings(tone->samples(), 0, 22050), 440, 2);
    // Half of full scale is 0.5 * 32767, about 16384. Samples need not fall exactly on a sine's
    // crest, hence the margin of 50; the square wave below stays at its crest and is allowed only
    // 2.
    EXPECT_NEAR(Peak(tone->samples()), 16384, 50);
    // Faded at both ends, so it starts and stops without a click.
    EXPECT_EQ(tone->samples().front(), 0);
    EXPECT_EQ(tone->samples().back(), 0);

    ClipPtr square = AudioClip::Tone(100, 0.1f, 0.25f, Waveform::Square, "buzz");
    EXPECT_EQ(square->name(), "buzz");
    EXPECT_NEAR(Peak(square->samples()), 8192, 2);

    // A rising sweep crosses zero more often at its end than at its start.
    ClipPtr sweep = AudioClip::Sweep(200, 2000, 1, 0.5f);
    const auto& s = sweep->samples();
    // Both windows last a tenth of the one-second sweep. The pitch grows tenfold, but each window
    // averages over its part: a linear rise would give about 290 Hz and 1910 Hz, a ratio near 6.6,
    // so a factor of five is asked for.
    EXPECT_GT(ZeroCrossings(s, s.size() * 9 / 10, s.size()),
              5 * ZeroCrossings(s, 0, s.size() / 10));
}

TEST(AudioClip, NoiseBurstDecaysAndRepeats) {
    ClipPtr burst = AudioClip::NoiseBurst(0.2f, 0.8f);
    const auto& s = burst->samples();
    ASSERT_EQ(s.size(), 8820u);
    // Equal arguments must give equal samples, so the noise may not depend on a seed that changes
    // between calls.
    EXPECT_EQ(s, AudioClip::NoiseBurst(0.2f, 0.8f)->samples());
    // Sums squared samples as a measure of loudness. It adds in double because one full-scale
    // sample squared is already about 2^30, and a few of them would overflow an int.
    auto energy = [&](std::size_t from, std::size_t to) {
        double sum = 0;
        for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
        return sum;
    };
    EXPECT_GT(energy(0, s.size() / 4), 10 * energy(s.size() * 3 / 4, s.size()));
    // 0.8 * 32767 is 26213.6, which the cast cuts to 26213; the added 1 admits a sample that was
    // rounded up.
    EXPECT_LE(Peak(s), static_cast<int>(0.8f * 32767) + 1);
}

TEST(AudioClip, TunePlaysItsVoicesTogetherWithRestsAndStaysInRange) {
    // At 120 beats a minute a beat is half a second; the lead rests for its second beat.
    const std::vector<Voice> voices{
        {Waveform::Square, 1, {{440, 1}, {0, 1}, {660, 1}}},
        {Waveform::Square, 0.3f, {{110, 2}}},
    };
    ClipPtr tune = AudioClip::Tune(voices, 120, "theme");
    const auto& s = tune->samples();
    // The longest voice sets the length: the lead has three beats of half a second, the bass only
    // two.
    ASSERT_EQ(s.size(), static_cast<std::size_t>(1.5 * AudioClip::kSampleRate));
    EXPECT_EQ(tune->name(), "theme");
    const std::size_t beat = AudioClip::kSampleRate / 2;
    // Both voices in the first beat, the bass alone in the second, the lead alone in the third.
    EXPECT_GT(ZeroCrossings(s, 0, beat), ZeroCrossings(s, beat, 2 * beat));
    // With the lead resting, only the 110 Hz bass is heard, and half a second of it gives about
    // 110 crossings. A rest that still sounded would raise the count.
    EXPECT_NEAR(ZeroCrossings(s, beat, 2 * beat), 110, 12);
    EXPECT_NEAR(ZeroCrossings(s, 2 * beat, 3 * beat), 660, 12);
    // Together the voices would overflow; the mix is held at full scale instead of wrapping.
    EXPECT_EQ(*std::max_element(s.begin(), s.end()), 32767);
    // A tempo of 0 gives no beat length, so the tune comes back as a clip without samples, not as
    // null.
    EXPECT_TRUE(AudioClip::Tune(voices, 0)->samples().empty());
}

TEST(AudioClip, BadInputGivesSilenceOrClampedValuesWithAWarning) {
    LogCapture log;
    EXPECT_TRUE(AudioClip::Tone(440, -1)->samples().empty());
    EXPECT_TRUE(AudioClip::NoiseBurst(0)->samples().empty());
    EXPECT_EQ(AudioClip::Tone(0, 0.01f)->samples().size(), 441u);  // played at 1 Hz
    EXPECT_FLOAT_EQ(AudioClip::Tone(440, 1000)->length(), AudioClip::kMaxGeneratedSeconds);
    // One warning for each of the four calls above: negative length, zero length, zero frequency
    // and excessive length.
    EXPECT_EQ(log.Lines().size(), 4u);
    log.Clear();
    EXPECT_NEAR(Peak(AudioClip::Tone(100, 0.1f, 7, Waveform::Square)->samples()), 32767, 1);
    EXPECT_TRUE(log.Lines().empty());  // a loud volume is simply clamped
}

TEST(AudioClip, FileClipsAreSharedPerPathAndNamedAfterTheFile) {
    ClipPtr theme = AudioClip::Load("sounds/main_theme.ogg");
    EXPECT_EQ(AudioClip::Load("sounds/main_theme.ogg"), theme);
    EXPECT_EQ(theme->name(), "main_theme");
    EXPECT_EQ(theme->path(), "sounds/main_theme.ogg");
    EXPECT_FALSE(theme->isGenerated());
    // A file clip reports length 0 itself; how long it lasts is asked of the output, as
    // `DecodingOutput` shows below.
    EXPECT_EQ(theme->length(), 0);
    LogCapture log;
    // An empty path gives a null clip and one warning, so code that loads clips has to expect
    // null.
    EXPECT_EQ(AudioClip::Load(""), nullptr);
    EXPECT_EQ(log.Lines().size(), 1u);
}

// An output that knows file lengths, as a decoding backend does.
struct DecodingOutput : RecordingAudioOutput {
    float Length(const AudioClip& clip) override {
        return clip.isGenerated() ? clip.length() : 1.5f;
    }
};

struct AudioSourceTest : ::testing::Test {
    AudioSourceTest() {
        // Null selects the built-in recording output again, the one `Recorded` reads.
        Audio::SetOutput(nullptr);
        Audio::setMusicVolume(1);
        Audio::setEffectsVolume(1);
        Audio::recording().Clear();
    }
    // This body runs before the members are destroyed, so while `runtime` takes its sources down,
    // the output no longer points to a test's local one, such as `decoder` below.
    ~AudioSourceTest() override { Audio::SetOutput(nullptr); }

    AudioSource& AddSource(ClipPtr clip, bool loop = false) {
        auto& source = scene.CreateObject("speaker").AddComponent<AudioSource>();
        source.clip = std::move(clip);
        source.loop = loop;
        return source;
    }
    // Reads the built-in recording whichever output is set; events sent to a custom output do not
    // appear here.
    Lines Recorded() const { return Audio::recording().lines(); }

    Runtime runtime;
    // Must stay below `runtime`, because members are initialised in the order of their
    // declaration.
    Scene& scene = runtime.scene();
    ClipPtr beep = AudioClip::Tone(880, 0.5f, 0.5f, Waveform::Sine, "beep");
};

TEST_F(AudioSourceTest, OneShotPlaysForItsLengthInUnscaledTime) {
    AudioSource& source = AddSource(beep);
    runtime.Step(0.1f);
    EXPECT_FALSE(source.isPlaying());
    source.Play();
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(Recorded(), (Lines{"played beep"}));

    Time::setTimeScale(0.25f);  // the game slows down; the sound does not
    runtime.StepFrames(4, 0.1f);
    EXPECT_TRUE(source.isPlaying());
    // The fifth frame reaches the clip's 0.5 s. Scaled time has only advanced 0.125 s by now, so a
    // source that followed it would still be playing.
    runtime.Step(0.1f);
    EXPECT_FALSE(source.isPlaying());
    source.Stop();  // over already: nothing to tell the output
    EXPECT_EQ(Recorded(), (Lines{"played beep"}));

    source.Play();
    source.Play();  // restarts
    source.Stop();
    // The first entry is left from the play further up. The restart adds a second "played" with no
    // "stopped" in between.
    EXPECT_EQ(Recorded(), (Lines{"played beep", "played beep", "played beep", "stopped beep"}));
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, LoopPlaysUntilStoppedDisabledOrDestroyed) {
    AudioSource& music = AddSource(beep, true);
    music.isMusic = true;
    music.playOnStart = true;
    runtime.Step(0.1f);  // played at its first frame
    // Three seconds, six times the length of the clip, so only looping can keep it playing.
    runtime.StepFrames(30, 0.1f);
    EXPECT_TRUE(music.isPlaying());
    music.Stop();
    EXPECT_FALSE(music.isPlaying());

    music.Play();
    music.gameObject().SetActive(false);
    EXPECT_FALSE(music.isPlaying());
    music.gameObject().SetActive(true);
    // Reactivating the object does not resume the sound by itself: the list below holds a single
    // "played" for this part, which is this call's.
    music.Play();
    Destroy(music.gameObject());
    runtime.Step(0.1f);
    EXPECT_EQ(Recorded(), (Lines{"played beep", "stopped beep", "played beep", "stopped beep",
                                 "played beep", "stopped beep"}));
    EXPECT_TRUE(Audio::recording().events()[0].loop);
}

TEST(RecordingAudioOutput, KeepsOnlyTheLatestEvents) {
    RecordingAudioOutput output;
    ClipPtr beep = AudioClip::Tone(440, 0.1f, 0.5f, Waveform::Sine, "beep");
    const std::size_t played = RecordingAudioOutput::kMaxEvents + 5;
    // The loop index serves as the source id, so the ids that remain tell which events were
    // dropped: 0 to 4 are gone and 5 is now the oldest.
    for (std::size_t i = 0; i < played; ++i) output.Play(i, beep, false, 1);
    ASSERT_EQ(output.events().size(), RecordingAudioOutput::kMaxEvents);
    EXPECT_EQ(output.events().front().source, 5u);  // the oldest five went
    EXPECT_EQ(output.events().back().source, played - 1);
}

TEST_F(AudioSourceTest, NothingToPlayOrInactiveWarnsAndStaysSilent) {
    LogCapture log;
    AudioSource& empty = AddSource(nullptr);
    empty.Play();
    AudioSource& hidden = AddSource(beep);
    hidden.gameObject().SetActive(false);
    hidden.Play();
    EXPECT_FALSE(empty.isPlaying());
    EXPECT_FALSE(hidden.isPlaying());
    EXPECT_TRUE(Recorded().empty());
    // One warning for each refused `Play`: a missing clip first, then an inactive object.
    EXPECT_EQ(log.Lines().size(), 2u);
}

TEST_F(AudioSourceTest, ChannelVolumesScaleSourcesAndChangesReachTheOutput) {
    Audio::setMusicVolume(0.5f);
    Audio::setEffectsVolume(0.25f);
    AudioSource& music = AddSource(beep, true);
    music.isMusic = true;
    music.volume = 0.8f;
    // Five seconds long, so it is still playing when the later steps send volume changes.
    AudioSource& effect = AddSource(AudioClip::Tone(440, 5, 0.5f, Waveform::Sine, "hum"));
    runtime.Step(0.1f);
    music.Play();
    effect.Play();
    const auto& events = Audio::recording().events();
    ASSERT_EQ(events.size(), 2u);
    // The volume sent is the source's times its channel's: 0.8 * 0.5 for the music, and 1 * 0.25
    // for the effect, whose own volume was left alone.
    EXPECT_FLOAT_EQ(events[0].volume, 0.4f);
    EXPECT_FLOAT_EQ(events[1].volume, 0.25f);
    EXPECT_NE(events[0].source, events[1].source);

    Audio::setMusicVolume(0);
    runtime.Step(0.1f);
    effect.volume = 0.4f;
    runtime.Step(0.1f);
    EXPECT_EQ(Recorded(),
              (Lines{"played beep", "played hum", "volume beep 0.00", "volume hum 0.10"}));
    runtime.Step(0.1f);  // no change, nothing sent
    EXPECT_EQ(Recorded().size(), 4u);

    Audio::setEffectsVolume(1);
    effect.volume = 2;  // clamped to 1
    runtime.Step(0.1f);
    EXPECT_EQ(Recorded().back(), "volume hum 1.00");

    Audio::setMusicVolume(3);
    EXPECT_EQ(Audio::musicVolume(), 1);
    Audio::setEffectsVolume(-1);
    EXPECT_EQ(Audio::effectsVolume(), 0);
}

TEST_F(AudioSourceTest, FileClipsLastAsLongAsTheOutputSays) {
    AudioSource& voice = AddSource(AudioClip::Load("sounds/voice.wav"));
    runtime.Step(0.1f);
    voice.Play();  // the recording output cannot tell a file's length: it plays until stopped
    runtime.StepFrames(50, 0.1f);
    EXPECT_TRUE(voice.isPlaying());
    voice.Stop();

    DecodingOutput decoder;
    Audio::SetOutput(&decoder);
    voice.Play();
    // 1.4 s, just short of the 1.5 s that `DecodingOutput` gives for a file; the next frame ends
    // it.
    runtime.StepFrames(14, 0.1f);
    EXPECT_TRUE(voice.isPlaying());
    runtime.Step(0.1f);
    EXPECT_FALSE(voice.isPlaying());
    // A sound that runs out sends no "stopped"; only the earlier explicit `Stop` did, and that
    // went to the built-in recording.
    EXPECT_EQ(decoder.lines(), (Lines{"played voice"}));
    EXPECT_EQ(Recorded(), (Lines{"played voice", "stopped voice"}));
}

}  // namespace
