#include "engine/backend/sdl/ScaledCopies.h"

#include <functional>

namespace engine {

bool ScaledCopies::Key::operator==(const Key& other) const {
    return texture == other.texture && source.x == other.source.x && source.y == other.source.y &&
           source.w == other.source.w && source.h == other.source.h && width == other.width &&
           height == other.height;
}

std::size_t ScaledCopies::KeyHash::operator()(const Key& key) const {
    std::size_t hash = std::hash<const void*>{}(key.texture);
    for (int part : {key.source.x, key.source.y, key.source.w, key.source.h, key.width, key.height})
        hash = hash * 1000003u ^ static_cast<std::size_t>(part);
    return hash;
}

ScaledCopies::~ScaledCopies() {
    for (auto& [key, copy] : copies_) SDL_DestroyTexture(copy.texture);
}

SDL_Texture* ScaledCopies::Get(SDL_Texture* texture, const SDL_Rect& source, int width,
                               int height) {
    Key key{texture, source, width, height};
    auto found = copies_.find(key);
    if (found == copies_.end()) {
        SDL_Texture* made = Make(texture, source, width, height);
        if (!made) return nullptr;
        found = copies_.emplace(key, Copy{made, frame_}).first;
    }
    found->second.lastUsed = frame_;
    return found->second.texture;
}

SDL_Texture* ScaledCopies::Make(SDL_Texture* texture, const SDL_Rect& source, int width,
                                int height) {
    Uint32 format = 0;
    SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr);
    SDL_Texture* copy =
        SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!copy) return nullptr;
    // Scaled as the texture would be drawn, but untinted and replacing what is under it: the
    // tint and the blend are applied when the copy is drawn.
    SDL_BlendMode blend;
    Uint8 r, g, b, a;
    SDL_GetTextureBlendMode(texture, &blend);
    SDL_GetTextureColorMod(texture, &r, &g, &b);
    SDL_GetTextureAlphaMod(texture, &a);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    bool drawn = SDL_SetRenderTarget(renderer_, copy) == 0 &&
                 SDL_RenderCopy(renderer_, texture, &source, nullptr) == 0;
    SDL_SetRenderTarget(renderer_, target);
    SDL_SetTextureBlendMode(texture, blend);
    SDL_SetTextureColorMod(texture, r, g, b);
    SDL_SetTextureAlphaMod(texture, a);
    if (!drawn) {
        SDL_DestroyTexture(copy);
        return nullptr;
    }
    SDL_SetTextureBlendMode(copy, blend);
    return copy;
}

void ScaledCopies::EndFrame() {
    ++frame_;
    std::erase_if(copies_, [this](auto& item) {
        if (frame_ - item.second.lastUsed <= kKeepFrames) return false;
        SDL_DestroyTexture(item.second.texture);
        return true;
    });
}

}  // namespace engine
