#pragma once

#include <SDL.h>

#include <string>
#include <unordered_map>

namespace engine {

// Every image the game draws, loaded once on first use and shared by all who draw it. Also owns
// the two generated textures the backend fills shapes with.
class TextureCache {
  public:
    struct Entry {
        SDL_Texture* texture = nullptr;  // null: the file is missing or unreadable
        int width = 0, height = 0;
    };

    // The format images are kept in: the window's own channel order plus alpha, which the
    // software renderer blends with its fast blitters (and accelerated ones take as it is).
    static constexpr Uint32 kFormat = SDL_PIXELFORMAT_ARGB8888;

    explicit TextureCache(SDL_Renderer* renderer);
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;
    ~TextureCache();

    // The image at `path`, loaded on the first call. A file that cannot be loaded is reported once
    // with its path and gives an entry without a texture from then on.
    const Entry& Get(const std::string& path);

    // One opaque white pixel, tinted by colour mod to fill rectangles (and magenta placeholders).
    SDL_Texture* white() const { return white_; }
    // A white anti-aliased disc for particles, kDiscSize pixels across.
    SDL_Texture* disc() const { return disc_; }
    static constexpr int kDiscSize = 64;

  private:
    SDL_Renderer* renderer_;
    std::unordered_map<std::string, Entry> entries_;
    SDL_Texture* white_ = nullptr;
    SDL_Texture* disc_ = nullptr;
};

}  // namespace engine
