#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class Waveform { Sine, Square, Triangle, Sawtooth, Noise };

// A volume kept to 0..1; NaN is silence.
inline float ClampVolume(float volume) {
    return volume >= 0 ? std::min(volume, 1.0f) : 0.0f;
}

// One note of a generated tune: a pitch held for a number of beats; 0 Hz is a rest.
struct Note {
    float frequencyHz = 0;
    float beats = 1;
};

// One line of a generated tune, in its own timbre and loudness (0..1).
struct Voice {
    Waveform waveform = Waveform::Triangle;
    float volume = 0.5f;
    std::vector<Note> notes;
};

class AudioClip;
using ClipPtr = std::shared_ptr<const AudioClip>;

// A sound: either a file that the backend decodes (the clip only knows its path) or 16-bit mono
// samples at kSampleRate made in code, for synthesised effects that need no asset.
class AudioClip {
  public:
    static constexpr int kSampleRate = 44100;
    static constexpr float kMaxGeneratedSeconds = 30;

    AudioClip(std::string name, std::string path, std::vector<std::int16_t> samples);

    // The clip of the file at `path` (relative to the content folder), named after the file
    // without its extension; one shared clip per path. An empty path gives null, with a warning.
    static ClipPtr Load(const std::string& path);

    // Generated clips. `volume` is the peak, clamped to 0..1; lengths are clamped to
    // kMaxGeneratedSeconds and frequencies to 1 Hz..half the sample rate, with a warning; a length
    // that is not positive gives an empty (silent) clip. Tones and sweeps fade in and out over a
    // few milliseconds so they start and end without a click. The default name describes the
    // sound ("tone 440 Hz").
    static ClipPtr Tone(float frequencyHz, float seconds, float volume = 0.5f,
                        Waveform waveform = Waveform::Sine, std::string name = {});
    // A tone whose pitch glides from `fromHz` to `toHz` (a rising sweep for a pick-up, a falling
    // one for a hit).
    static ClipPtr Sweep(float fromHz, float toHz, float seconds, float volume = 0.5f,
                         Waveform waveform = Waveform::Square, std::string name = {});
    // Voices played together at `beatsPerMinute`, every note plucked (a quick attack, then a
    // decay), so a short tune loops without a click. As long as its longest voice; the mix is
    // kept to -1..1.
    static ClipPtr Tune(const std::vector<Voice>& voices, float beatsPerMinute,
                        std::string name = {});
    // White noise that decays away: a hit, a splash, a burst.
    static ClipPtr NoiseBurst(float seconds, float volume = 0.5f, std::string name = {});

    const std::string& name() const { return name_; }
    // Empty for a generated clip.
    const std::string& path() const { return path_; }
    bool isGenerated() const { return path_.empty(); }
    // 16-bit mono at kSampleRate; empty for a file clip.
    const std::vector<std::int16_t>& samples() const { return samples_; }
    // Seconds; 0 for a file clip, whose length only the backend can tell (AudioOutput::Length).
    float length() const { return static_cast<float>(samples_.size()) / kSampleRate; }

  private:
    std::string name_;
    std::string path_;
    std::vector<std::int16_t> samples_;
};

}  // namespace engine
