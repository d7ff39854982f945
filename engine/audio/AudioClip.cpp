#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace engine {

namespace {

constexpr float kFadeSeconds = 0.005f;
constexpr float kNyquist = AudioClip::kSampleRate / 2.0f;

// The sample count for `seconds`, or 0 (with a warning) for a length that cannot be made.
std::size_t SampleCount(float seconds, const char* what) {
    if (!(seconds > 0)) {
        Log::Warning(std::string("A generated ") + what + " needs a positive length; it is silent");
        return 0;
    }
    if (seconds > AudioClip::kMaxGeneratedSeconds) {
        Log::Warning(std::string("A generated ") + what + " of " + std::to_string(seconds) +
                     " s is cut to " + std::to_string(AudioClip::kMaxGeneratedSeconds) + " s");
        seconds = AudioClip::kMaxGeneratedSeconds;
    }
    return static_cast<std::size_t>(std::lround(seconds * AudioClip::kSampleRate));
}

float CheckedFrequency(float hz) {
    if (hz >= 1 && hz <= kNyquist) return hz;
    float clamped = hz > kNyquist ? kNyquist : 1.0f;
    Log::Warning("A generated sound's frequency of " + std::to_string(hz) + " Hz is changed to " +
                 std::to_string(clamped) + " Hz");
    return clamped;
}

// The noise source of generated clips: fixed-seeded and separate from engine::Random, so making
// a sound neither varies between runs nor shifts the game's random draws.
class NoiseSource {
  public:
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }

  private:
    std::uint32_t state_ = 0x9e3779b9u;
};

// One cycle of `waveform` at `phase` in [0, 1), from -1 to 1.
float Wave(Waveform waveform, float phase, NoiseSource& noise) {
    switch (waveform) {
        case Waveform::Sine:
            return std::sin(2 * kPi * phase);
        case Waveform::Square:
            return phase < 0.5f ? 1.0f : -1.0f;
        case Waveform::Triangle:
            return 1 - 4 * std::fabs(phase - 0.5f);
        case Waveform::Sawtooth:
            return 2 * phase - 1;
        case Waveform::Noise:
            return noise.Next();
    }
    return 0;
}

// Fills `count` samples with sample(i) * volume, each in -1..1 before scaling.
std::vector<std::int16_t> Render(std::size_t count, float volume,
                                 const std::function<float(std::size_t)>& sample) {
    std::vector<std::int16_t> out(count);
    for (std::size_t i = 0; i < count; ++i) {
        float v = std::clamp(sample(i) * volume, -1.0f, 1.0f);
        out[i] = static_cast<std::int16_t>(std::lround(v * 32767));
    }
    return out;
}

// Rises linearly from 0 to 1 over the first few milliseconds: `i` samples from an edge.
float Fade(std::size_t i) {
    return std::min(1.0f, static_cast<float>(i) / (kFadeSeconds * AudioClip::kSampleRate));
}

// Fades at both ends, so the wave starts and stops at silence.
float Edges(std::size_t i, std::size_t count) {
    return std::min(Fade(i), Fade(count - 1 - i));
}

std::string Hz(float hz) {
    return std::to_string(std::lround(hz)) + " Hz";
}

}  // namespace

AudioClip::AudioClip(std::string name, std::string path, std::vector<std::int16_t> samples)
    : name_(std::move(name)), path_(std::move(path)), samples_(std::move(samples)) {}

ClipPtr AudioClip::Load(const std::string& path) {
    if (path.empty()) {
        Log::Warning("A sound was requested without a file name");
        return nullptr;
    }
    static std::map<std::string, ClipPtr> loaded;
    ClipPtr& clip = loaded[path];
    if (!clip)
        clip = std::make_shared<AudioClip>(std::filesystem::path(path).stem().string(), path,
                                           std::vector<std::int16_t>{});
    return clip;
}

ClipPtr AudioClip::Tone(float frequencyHz, float seconds, float volume, Waveform waveform,
                        std::string name) {
    return Sweep(frequencyHz, frequencyHz, seconds, volume, waveform,
                 name.empty() ? "tone " + Hz(frequencyHz) : std::move(name));
}

ClipPtr AudioClip::Sweep(float fromHz, float toHz, float seconds, float volume, Waveform waveform,
                         std::string name) {
    if (name.empty()) name = "sweep " + Hz(fromHz) + " to " + Hz(toHz);
    std::size_t count = SampleCount(seconds, "tone");
    float from = CheckedFrequency(fromHz);
    float to = fromHz == toHz ? from : CheckedFrequency(toHz);
    NoiseSource noise;
    double phase = 0;
    auto sample = [&](std::size_t i) {
        float t = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0;
        float v = Wave(waveform, static_cast<float>(phase), noise) * Edges(i, count);
        // Advancing the phase by the current frequency keeps the wave continuous as it glides.
        phase += Lerp(from, to, t) / kSampleRate;
        phase -= std::floor(phase);
        return v;
    };
    return std::make_shared<AudioClip>(std::move(name), "",
                                       Render(count, ClampVolume(volume), sample));
}

ClipPtr AudioClip::Tune(const std::vector<Voice>& voices, float beatsPerMinute, std::string name) {
    if (name.empty()) name = "tune";
    if (!(beatsPerMinute > 0)) {
        Log::Warning("A generated tune needs a positive tempo; it is silent");
        return std::make_shared<AudioClip>(std::move(name), "", std::vector<std::int16_t>{});
    }
    const float secondsPerBeat = 60 / beatsPerMinute;
    float longest = 0;
    for (const Voice& voice : voices) {
        float beats = 0;
        for (const Note& note : voice.notes) beats += std::max(note.beats, 0.0f);
        longest = std::max(longest, beats * secondsPerBeat);
    }
    std::vector<float> mix(SampleCount(longest, "tune"));
    NoiseSource noise;
    for (const Voice& voice : voices) {
        std::size_t start = 0;
        for (const Note& note : voice.notes) {
            const std::size_t length = static_cast<std::size_t>(
                std::lround(std::max(note.beats, 0.0f) * secondsPerBeat * kSampleRate));
            const std::size_t end = std::min(start + length, mix.size());
            if (note.frequencyHz > 0) {
                // Phase and decay advance by a step per sample: a theme is millions of samples,
                // made while the scene loads, and an exp and fmod for each was most of its cost.
                const double phaseStep = CheckedFrequency(note.frequencyHz) / kSampleRate;
                // Decays to about a fifth over the note, then fades out at its end.
                const double decayStep = std::exp(-1.6 / static_cast<double>(length));
                const float volume = ClampVolume(voice.volume);
                double phase = 0, decay = 1;
                for (std::size_t i = start; i < end; ++i) {
                    mix[i] += Wave(voice.waveform, static_cast<float>(phase), noise) *
                              static_cast<float>(decay) * Edges(i - start, length) * volume;
                    phase += phaseStep;
                    if (phase >= 1) phase -= 1;
                    decay *= decayStep;
                }
            }
            start = end;
        }
    }
    return std::make_shared<AudioClip>(
        std::move(name), "", Render(mix.size(), 1, [&](std::size_t i) { return mix[i]; }));
}

ClipPtr AudioClip::NoiseBurst(float seconds, float volume, std::string name) {
    if (name.empty()) name = "noise burst";
    std::size_t count = SampleCount(seconds, "noise burst");
    NoiseSource noise;
    auto sample = [&](std::size_t i) {
        float t = static_cast<float>(i) / static_cast<float>(count);
        // Decays to under 1% by the end, so only the attack needs a fade.
        return noise.Next() * std::exp(-5 * t) * Fade(i);
    };
    return std::make_shared<AudioClip>(std::move(name), "",
                                       Render(count, ClampVolume(volume), sample));
}

}  // namespace engine
