#include "engine/backend/sdl/TextureCache.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

namespace {

// A texture from a surface this function fills, in a format every renderer takes.
template <typename Fill>
SDL_Texture* MakeTexture(SDL_Renderer* renderer, int size, Fill fill) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, TextureCache::kFormat);
    if (!surface) return nullptr;
    auto* pixels = static_cast<Uint8*>(surface->pixels);
    for (int y = 0; y < size; ++y) {
        auto* row = reinterpret_cast<Uint32*>(pixels + y * surface->pitch);
        for (int x = 0; x < size; ++x) {
            Uint8 alpha = fill(x, y);
            row[x] = SDL_MapRGBA(surface->format, 255, 255, 255, alpha);
        }
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_FreeSurface(surface);
    if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
}

}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {
    white_ = MakeTexture(renderer, 1, [](int, int) -> Uint8 { return 255; });
    // Coverage of a circle filling the square, with a one-pixel soft edge.
    disc_ = MakeTexture(renderer, kDiscSize, [](int x, int y) -> Uint8 {
        float half = kDiscSize / 2.0f;
        float distance = std::hypot(x + 0.5f - half, y + 0.5f - half);
        float coverage = std::clamp(half - distance, 0.0f, 1.0f);
        return static_cast<Uint8>(std::lround(coverage * 255));
    });
    if (disc_) SDL_SetTextureScaleMode(disc_, SDL_ScaleModeLinear);
}

TextureCache::~TextureCache() {
    for (auto& [path, entry] : entries_)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
    if (white_) SDL_DestroyTexture(white_);
    if (disc_) SDL_DestroyTexture(disc_);
}

const TextureCache::Entry& TextureCache::Get(const std::string& path) {
    auto found = entries_.find(path);
    if (found != entries_.end()) return found->second;

    Entry entry;
    if (SDL_Surface* loaded = IMG_Load(path.c_str())) {
        if (SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, kFormat, 0)) {
            entry.texture = SDL_CreateTextureFromSurface(renderer_, surface);
            entry.width = surface->w;
            entry.height = surface->h;
            SDL_FreeSurface(surface);
        }
        SDL_FreeSurface(loaded);
    }
    if (entry.texture) {
        SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
    } else {
        Log::Warning("Image " + path + " cannot be loaded (" + SDL_GetError() +
                     "); it is drawn as a magenta square");
        entry = {};
    }
    return entries_.emplace(path, entry).first->second;
}

}  // namespace engine
