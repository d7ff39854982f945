#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioOutput.h"
#include "engine/core/Component.h"

namespace engine {

// Plays a clip through Audio::output() on the music or the effects channel. A non-looping clip
// counts as playing for its length in unscaled time (a sound does not slow down with the game);
// a looping one, or one whose length the output cannot tell, until Stop(). Disabling or
// destroying the source stops it.
class AudioSource : public Component {
  public:
    AudioSource();
    ~AudioSource() override;

    ClipPtr clip;
    bool loop = false;
    float volume = 1;  // 0..1, times the channel's volume
    bool isMusic = false;
    bool playOnStart = false;

    // Starts the clip from its beginning (again, if it is playing). Without a clip, or on an
    // inactive object, logs a warning and does nothing.
    void Play();
    void Stop();
    bool isPlaying() const;

    SourceId id() const { return id_; }

  protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnDisable() override { Stop(); }

  private:
    float OutputVolume() const;

    SourceId id_;
    bool playing_ = false;  // Play ran and neither Stop nor the clip's end came since
    bool looping_ = false;  // `loop` as it was at Play
    double startedAt_ = 0;  // unscaled time
    float length_ = 0;
    float sentVolume_ = 0;
};

}  // namespace engine
