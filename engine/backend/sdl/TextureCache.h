#pragma once

#include <SDL.h>

#include <string>
#include <unordered_map>

namespace engine {

// The smallest rectangle around the pixels of the top-left `width` x `height` of a 32-bit
// surface that are not wholly see-through (all of it without alpha); empty when there are none.
SDL_Rect InkedArea(const SDL_Surface& surface, int width, int height);

// Every image the game draws, loaded once on first use and shared by all who draw it. Also owns
// the two generated textures the backend fills shapes with.
class TextureCache {
  public:
    struct Entry {
        SDL_Texture* texture = nullptr;  // null: the file is missing or unreadable
        int width = 0, height = 0;
        // The texture's pixels, kept when they are asked for (the software renderer scales from
        // them); else null.
        SDL_Surface* pixels = nullptr;
        // Every pixel opaque, and the texture (and the copies made of it) in the window's own
        // format without alpha, drawn without blending: a plain copy of rows.
        bool opaque = false;
        // Around every pixel that is not wholly see-through (with pixels kept; else the whole
        // image): what blending draws nothing outside of.
        SDL_Rect inked{0, 0, 0, 0};
    };

    // The format images are kept in: the window's own channel order plus alpha, which the
    // software renderer blends with its fast blitters (and accelerated ones take as it is).
    static constexpr Uint32 kFormat = SDL_PIXELFORMAT_ARGB8888;

    // `opaqueFormat`: the format without alpha that opaque images are kept in (one whose pixels
    // lie as kFormat's do), or SDL_PIXELFORMAT_UNKNOWN to keep every image in kFormat.
    TextureCache(SDL_Renderer* renderer, bool keepPixels,
                 Uint32 opaqueFormat = SDL_PIXELFORMAT_UNKNOWN);
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;
    ~TextureCache();

    // The image at `path`, loaded on the first call. A file that cannot be loaded is reported once
    // with its path and gives an entry without a texture from then on.
    const Entry& Get(const std::string& path);

    // One opaque white pixel, tinted by colour mod to fill rectangles (and magenta placeholders).
    const Entry& white() const { return white_; }
    // A white anti-aliased disc for particles, kDiscSize pixels across.
    const Entry& disc() const { return disc_; }
    static constexpr int kDiscSize = 64;

  private:
    // `surface` as a texture, blended; the surface is kept in the entry or freed.
    Entry FromSurface(SDL_Surface* surface);
    static void Free(Entry& entry);

    SDL_Renderer* renderer_;
    bool keepPixels_;
    Uint32 opaqueFormat_;
    std::unordered_map<std::string, Entry> entries_;
    Entry white_;
    Entry disc_;
};

}  // namespace engine
