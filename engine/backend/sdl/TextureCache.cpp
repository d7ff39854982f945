/*
 * Turns image files and two generated white shapes into SDL textures. Each of these surfaces goes
 * through FromSurface, which takes ownership, chooses an opaque or a blended texture and keeps or
 * frees the pixels. Get runs that path once per file name and remembers the result, failures
 * included, until the destructor frees it. The textures belong to renderer_, so the cache has to
 * be destroyed before the renderer is.
 */
#include "engine/backend/sdl/TextureCache.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

namespace {

// A surface in the cache's format that `fill` gives the alpha of, white everywhere.
template <typename Fill>
SDL_Surface* MakeSurface(int size, Fill fill) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, TextureCache::kFormat);
    if (!surface) return nullptr;
    auto* pixels = static_cast<Uint8*>(surface->pixels);
    for (int y = 0; y < size; ++y) {
        auto* row = reinterpret_cast<Uint32*>(pixels + y * surface->pitch);
        for (int x = 0; x < size; ++x)
            row[x] = SDL_MapRGBA(surface->format, 255, 255, 255, fill(x, y));
    }
    return surface;
}

// Whether every pixel of a surface in TextureCache::kFormat is opaque.
bool AllOpaque(const SDL_Surface& surface) {
    const Uint32 alpha = surface.format->Amask;
    for (int y = 0; y < surface.h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(surface.pixels) + y * surface.pitch);
        for (int x = 0; x < surface.w; ++x)
            if ((row[x] & alpha) != alpha) return false;
    }
    return true;
}

}  // namespace

// Finds the smallest rectangle around the pixels that are not fully see-through: ink in columns 3
// to 6 and rows 2 to 4 gives {3, 2, 4, 3}. Pixels are read as Uint32, so the surface must be 32
// bits deep.
SDL_Rect InkedArea(const SDL_Surface& surface, int width, int height) {
    const Uint32 alpha = surface.format->Amask;
    // With no alpha channel every pixel would test as blank, so the whole area is returned
    // instead.
    if (alpha == 0) return {0, 0, width, height};
    auto row = [&](int y) {
        return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface.pixels) +
                                               y * surface.pitch);
    };
    int left = width, right = -1, top = -1, bottom = -1;
    for (int y = 0; y < height; ++y) {
        const Uint32* pixels = row(y);
        int first = 0;
        while (first < width && (pixels[first] & alpha) == 0) ++first;
        // Skipping blank rows also guarantees that the scan from the right meets a pixel and
        // stops.
        if (first == width) continue;
        int last = width - 1;
        while ((pixels[last] & alpha) == 0) --last;
        left = std::min(left, first);
        right = std::max(right, last);
        if (top < 0) top = y;
        bottom = y;
    }
    if (top < 0) return {0, 0, 0, 0};
    return {left, top, right - left + 1, bottom - top + 1};
}

TextureCache::TextureCache(SDL_Renderer* renderer, bool keepPixels, Uint32 opaqueFormat)
    : renderer_(renderer), keepPixels_(keepPixels), opaqueFormat_(opaqueFormat) {
    white_ = FromSurface(MakeSurface(1, [](int, int) -> Uint8 { return 255; }));
    // Coverage of a circle filling the square, with a one-pixel soft edge.
    disc_ = FromSurface(MakeSurface(kDiscSize, [](int x, int y) -> Uint8 {
        // Distances are taken from pixel centres. A centre 0.2 pixels inside the rim gets coverage
        // 0.2 and alpha 51; one a pixel or more inside gets 255, and one outside gets 0.
        float half = kDiscSize / 2.0f;
        float distance = std::hypot(x + 0.5f - half, y + 0.5f - half);
        float coverage = std::clamp(half - distance, 0.0f, 1.0f);
        return static_cast<Uint8>(std::lround(coverage * 255));
    }));
    if (disc_.texture) SDL_SetTextureScaleMode(disc_.texture, SDL_ScaleModeLinear);
}

TextureCache::~TextureCache() {
    for (auto& [path, entry] : entries_) Free(entry);
    Free(white_);
    Free(disc_);
}

void TextureCache::Free(Entry& entry) {
    if (entry.texture) SDL_DestroyTexture(entry.texture);
    SDL_FreeSurface(entry.pixels);
    entry = {};
}

TextureCache::Entry TextureCache::FromSurface(SDL_Surface* surface) {
    Entry entry;
    if (!surface) return entry;
    entry.width = surface->w;
    entry.height = surface->h;
    // The cheap tests come first, so pixels are scanned only when an opaque texture is possible.
    entry.opaque = opaqueFormat_ != SDL_PIXELFORMAT_UNKNOWN && keepPixels_ && AllOpaque(*surface);
    if (entry.opaque) {
        // The same bytes, read as having no alpha.
        entry.texture = SDL_CreateTexture(renderer_, opaqueFormat_, SDL_TEXTUREACCESS_STATIC,
                                          surface->w, surface->h);
        // A failed copy drops this texture and falls through to the blended one below.
        if (entry.texture &&
            SDL_UpdateTexture(entry.texture, nullptr, surface->pixels, surface->pitch) != 0) {
            SDL_DestroyTexture(entry.texture);
            entry.texture = nullptr;
        }
        if (entry.texture) SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_NONE);
    }
    if (!entry.texture) {
        entry.opaque = false;
        entry.texture = SDL_CreateTextureFromSurface(renderer_, surface);
        if (entry.texture) SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    }
    entry.inked = keepPixels_ ? InkedArea(*surface, surface->w, surface->h)
                              : SDL_Rect{0, 0, surface->w, surface->h};
    // An entry without a texture owns no pixels either.
    if (entry.texture && keepPixels_)
        entry.pixels = surface;
    else
        SDL_FreeSurface(surface);
    return entry;
}

const TextureCache::Entry& TextureCache::Get(const std::string& path) {
    auto found = entries_.find(path);
    if (found != entries_.end()) return found->second;

    Entry entry;
    if (SDL_Surface* loaded = IMG_Load(path.c_str())) {
        // The conversion makes a new surface that FromSurface takes over, so `loaded` still has to
        // be freed here. A failed conversion passes null, which yields an empty entry.
        entry = FromSurface(SDL_ConvertSurfaceFormat(loaded, kFormat, 0));
        SDL_FreeSurface(loaded);
    }
    if (entry.texture) {
        SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
    } else {
        Log::Warning("Image " + path + " cannot be loaded (" + SDL_GetError() +
                     "); it is drawn as a magenta square");
        // FromSurface may have filled in a size before the texture failed; the reset leaves
        // nothing of it in the remembered entry.
        entry = {};
    }
    return entries_.emplace(path, entry).first->second;
}

}  // namespace engine
