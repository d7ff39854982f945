#pragma once

#include <SDL_mixer.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioOutput.h"

namespace engine {

// Sound through SDL2_mixer. Every clip is decoded once into a chunk and shared; each source plays
// on a mixer channel of its own while it sounds. Without an audio device it opens SDL's silent
// dummy device instead (one warning), so the game runs the same, quietly.
class SdlAudio : public AudioOutput {
  public:
    // `contentRoot` is the folder clip paths are relative to.
    explicit SdlAudio(std::string contentRoot);
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;
    ~SdlAudio() override;

    void Play(SourceId source, const ClipPtr& clip, bool loop, float volume) override;
    void Stop(SourceId source) override;
    void SetVolume(SourceId source, float volume) override;
    float Length(const AudioClip& clip) override;

    // Holds every channel while the window is in the background.
    void SetMuted(bool muted);
    // The SDL audio driver in use ("dummy" when there was no device), empty without sound at all.
    const std::string& driver() const { return driver_; }

  private:
    struct GeneratedEntry {
        std::weak_ptr<const AudioClip>
            clip;  // tells a live clip from a new one at the same address
        Mix_Chunk* chunk;
    };

    // The decoded file, or null when it cannot be read (reported once per file).
    Mix_Chunk* FileChunk(const std::string& path);
    Mix_Chunk* GeneratedChunk(const ClipPtr& clip);
    // The channel `source` plays on, or -1 when it is not playing.
    int ChannelOf(SourceId source) const;

    std::string contentRoot_;
    std::string driver_;
    bool open_ = false;
    int frequency_ = 0;
    int outputChannels_ = 0;
    Uint16 format_ = 0;
    std::map<std::string, Mix_Chunk*> fileChunks_;                // by path; null: unreadable
    std::map<const AudioClip*, GeneratedEntry> generatedChunks_;  // by clip
    std::vector<SourceId> channelOwners_;                         // by mixer channel, 0: none
};

}  // namespace engine
