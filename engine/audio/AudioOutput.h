#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

// Identifies one AudioSource to the output; each source plays at most one clip at a time.
using SourceId = std::uint64_t;

// What a backend implements to make sound. Volumes are final, 0..1: the source's own volume times
// its channel's (music or effects), so the output needs no notion of channels.
class AudioOutput {
  public:
    virtual ~AudioOutput() = default;
    // Starts `clip` for `source`, replacing whatever that source was playing.
    virtual void Play(SourceId source, const ClipPtr& clip, bool loop, float volume) = 0;
    virtual void Stop(SourceId source) = 0;
    // The volume of a playing source changed (its own or its channel's).
    virtual void SetVolume(SourceId source, float volume) = 0;
    // How many seconds `clip` lasts; 0 when unknown. Backends that decode files override this.
    virtual float Length(const AudioClip& clip) { return clip.length(); }
};

// The headless output: plays nothing and records what it was asked to do, for tests and the
// automation runner. It keeps the last kMaxEvents events only, so a long headless run does not
// grow without end.
class RecordingAudioOutput : public AudioOutput {
  public:
    static constexpr std::size_t kMaxEvents = 1000;

    struct Event {
        enum class Kind { Play, Stop, Volume };
        Kind kind;
        SourceId source;
        std::string clip;  // the clip's name
        bool loop = false;
        float volume = 0;
    };

    RecordingAudioOutput() { events_.reserve(kMaxEvents); }

    void Play(SourceId source, const ClipPtr& clip, bool loop, float volume) override;
    void Stop(SourceId source) override;
    void SetVolume(SourceId source, float volume) override;

    // The most recent events, oldest first (a copy).
    std::vector<Event> events() const;
    // The events as text: "played <clip>", "stopped <clip>", "volume <clip> 0.50".
    std::vector<std::string> lines() const;
    void Clear() {
        events_.clear();
        oldest_ = 0;
    }

  private:
    void Record(Event event);

    // A ring of at most kMaxEvents, the oldest at oldest_ once it is full: recording into it
    // allocates nothing once it has filled (a deque would take and free blocks as it turns).
    std::vector<Event> events_;
    std::size_t oldest_ = 0;
    std::map<SourceId, std::string> playing_;  // clip name by source
};

// The current output and the two channel volumes, shared by every scene.
class Audio {
  public:
    // The recording output until a backend sets its own. Set it before anything plays: a sound
    // playing when the output changes keeps running on the old one.
    static AudioOutput& output();
    static void SetOutput(AudioOutput* output);  // null: back to the recording output
    static RecordingAudioOutput& recording();

    // 0..1, clamped. Playing sources pick a change up at their next frame step.
    static float musicVolume() { return musicVolume_; }
    static void setMusicVolume(float volume);
    static float effectsVolume() { return effectsVolume_; }
    static void setEffectsVolume(float volume);

  private:
    static inline AudioOutput* output_ = nullptr;
    static inline float musicVolume_ = 1;
    static inline float effectsVolume_ = 1;
};

}  // namespace engine
