#include "engine/backend/sdl/SdlAudio.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/render/Sprites.h"

namespace engine {

namespace {

constexpr int kChunkSize = 1024;  // samples per mix: about 23 ms at 44.1 kHz
constexpr int kInitialChannels = 16;

// Standard error is silenced while it lives: the sound libraries SDL loads print a page of
// their own errors when there is no device, where one warning says it all.
class QuietStderr {
  public:
    QuietStderr() : saved_(dup(STDERR_FILENO)) {
        int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, STDERR_FILENO);
            close(null);
        }
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;
    ~QuietStderr() {
        if (saved_ < 0) return;
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }

  private:
    int saved_;
};

// The audio drivers SDL may try, less ALSA on a machine where it has nothing to play on: no sound
// card and no configuration that sends it elsewhere. SDL's ALSA driver starts a thread that only
// notices every tenth of a second that it should stop, so giving up on it costs start-up that
// long. Empty: let SDL try them all, as it would by itself. A sound server (PulseAudio,
// PipeWire) is tried before ALSA either way.
std::string DriversWorthTrying() {
#if defined(__linux__) && !defined(__ANDROID__)
    if (const char* chosen = std::getenv("SDL_AUDIODRIVER"); chosen && *chosen) return "";
    namespace fs = std::filesystem;
    std::error_code error;
    for (const auto& node : fs::directory_iterator("/dev/snd", error))
        if (node.path().filename().string().starts_with("pcm")) return "";
    const char* home = std::getenv("HOME");
    if (fs::exists("/etc/asound.conf", error) || fs::exists("/etc/alsa/conf.d", error) ||
        (home && fs::exists(fs::path(home) / ".asoundrc", error)))
        return "";
    std::string drivers;
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
        std::string_view name = SDL_GetAudioDriver(i);
        // The silent ones are only ever used when asked for by name.
        if (name == "alsa" || name == "disk" || name == "dummy") continue;
        if (!drivers.empty()) drivers += ',';
        drivers += name;
    }
    return drivers;
#else
    return "";
#endif
}

// Opens the mixer on the current audio driver; false (the device is left closed) when it fails.
bool OpenMixer() {
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(AudioClip::kSampleRate, AUDIO_S16SYS, 2, kChunkSize) == 0) return true;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

// A mono 16-bit WAV image of `samples`, so the mixer converts generated sound to its own format.
std::vector<Uint8> WavImage(const std::vector<std::int16_t>& samples) {
    std::vector<Uint8> wav;
    const Uint32 dataBytes = static_cast<Uint32>(samples.size() * 2);
    wav.reserve(44 + dataBytes);
    auto tag = [&](const char(&name)[5]) { wav.insert(wav.end(), name, name + 4); };
    auto put = [&](Uint32 value, int bytes) {
        for (int i = 0; i < bytes; ++i) wav.push_back(static_cast<Uint8>(value >> (8 * i)));
    };
    tag("RIFF");
    put(36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);  // format block size
    put(1, 2);   // PCM
    put(1, 2);   // mono
    put(AudioClip::kSampleRate, 4);
    put(AudioClip::kSampleRate * 2, 4);  // bytes per second
    put(2, 2);                           // bytes per frame
    put(16, 2);                          // bits per sample
    tag("data");
    put(dataBytes, 4);
    for (std::int16_t sample : samples) put(static_cast<Uint16>(sample), 2);
    return wav;
}

int ToMixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

SdlAudio::SdlAudio(std::string contentRoot) : contentRoot_(std::move(contentRoot)) {
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    if (std::string drivers = DriversWorthTrying(); !drivers.empty()) {
        SDL_SetHint(SDL_HINT_AUDIODRIVER, drivers.c_str());
        open_ = OpenMixer();
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    } else {
        open_ = OpenMixer();
    }
    if (!open_) {
        // Machines without sound hardware still run the game: SDL's dummy driver accepts and
        // discards everything, so every call below keeps working.
        Log::Warning(std::string("No audio device (") + Mix_GetError() +
                     "); the game runs without sound");
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        open_ = OpenMixer();
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    }
    if (!open_) return;
    if (const char* name = SDL_GetCurrentAudioDriver()) driver_ = name;
    Mix_QuerySpec(&frequency_, &format_, &outputChannels_);
    channelOwners_.assign(Mix_AllocateChannels(kInitialChannels), 0);
}

SdlAudio::~SdlAudio() {
    if (open_) {
        Mix_HaltChannel(-1);
        for (auto& [path, chunk] : fileChunks_)
            if (chunk) Mix_FreeChunk(chunk);
        for (auto& [clip, entry] : generatedChunks_) Mix_FreeChunk(entry.chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    Mix_Quit();  // the constructor's Mix_Init ran whether or not a device opened
}

Mix_Chunk* SdlAudio::FileChunk(const std::string& path) {
    auto found = fileChunks_.find(path);
    if (found != fileChunks_.end()) return found->second;
    const std::string file = JoinContentPath(contentRoot_, path);
    Mix_Chunk* chunk = nullptr;
    if (const std::string problem = ContentFileProblem(contentRoot_, file); !problem.empty())
        Log::Warning("Sound " + Log::Quote(path) + " " + problem + "; it is silent");
    else if (!(chunk = Mix_LoadWAV(file.c_str())))
        Log::Warning("Sound " + Log::Quote(file) + " cannot be loaded (" + Mix_GetError() +
                     "); it is silent");
    fileChunks_.emplace(path, chunk);
    return chunk;
}

Mix_Chunk* SdlAudio::GeneratedChunk(const ClipPtr& clip) {
    auto found = generatedChunks_.find(clip.get());
    if (found != generatedChunks_.end()) {
        if (found->second.clip.lock() == clip) return found->second.chunk;
        Mix_FreeChunk(found->second.chunk);
        generatedChunks_.erase(found);
    }
    // Clips the game has let go of take their chunks with them.
    std::erase_if(generatedChunks_, [](auto& item) {
        if (!item.second.clip.expired()) return false;
        Mix_FreeChunk(item.second.chunk);
        return true;
    });
    if (clip->samples().empty()) return nullptr;
    std::vector<Uint8> wav = WavImage(clip->samples());
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), int(wav.size())), 1);
    if (!chunk) {
        Log::Warning("Generated sound " + clip->name() + " cannot be played (" + Mix_GetError() +
                     ")");
        return nullptr;
    }
    generatedChunks_.emplace(clip.get(), GeneratedEntry{clip, chunk});
    return chunk;
}

int SdlAudio::ChannelOf(SourceId source) const {
    for (int channel = 0; channel < int(channelOwners_.size()); ++channel)
        if (channelOwners_[channel] == source && Mix_Playing(channel)) return channel;
    return -1;
}

void SdlAudio::Play(SourceId source, const ClipPtr& clip, bool loop, float volume) {
    if (!open_ || !clip) return;
    Stop(source);
    Mix_Chunk* chunk = clip->isGenerated() ? GeneratedChunk(clip) : FileChunk(clip->path());
    if (!chunk) return;
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) {
        // Every channel is busy: add more rather than drop the sound.
        channelOwners_.resize(Mix_AllocateChannels(int(channelOwners_.size()) * 2), 0);
        channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (channel < 0) return;
    }
    Mix_Volume(channel, ToMixVolume(volume));
    channelOwners_[channel] = source;
}

void SdlAudio::Stop(SourceId source) {
    if (!open_) return;
    if (int channel = ChannelOf(source); channel >= 0) {
        Mix_HaltChannel(channel);
        channelOwners_[channel] = 0;
    }
}

void SdlAudio::SetVolume(SourceId source, float volume) {
    if (!open_) return;
    if (int channel = ChannelOf(source); channel >= 0) Mix_Volume(channel, ToMixVolume(volume));
}

float SdlAudio::Length(const AudioClip& clip) {
    if (clip.isGenerated()) return clip.length();
    if (!open_) return 0;
    Mix_Chunk* chunk = FileChunk(clip.path());
    if (!chunk || frequency_ <= 0 || outputChannels_ <= 0) return 0;
    const int bytesPerFrame = SDL_AUDIO_BITSIZE(format_) / 8 * outputChannels_;
    return static_cast<float>(chunk->alen) / bytesPerFrame / frequency_;
}

void SdlAudio::SetMuted(bool muted) {
    if (!open_) return;
    if (muted)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

}  // namespace engine
