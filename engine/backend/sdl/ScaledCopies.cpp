#include "engine/backend/sdl/ScaledCopies.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace engine {

namespace {

bool SameRect(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// Room to grow, so a size animated upwards does not make a new texture every frame.
int WithRoom(int size) {
    return size + size / 4 + 1;
}

// Mirrors the top-left `width` x `height` pixels of a 32-bit surface in place.
void Mirror(SDL_Surface& surface, int width, int height, SDL_RendererFlip flip) {
    auto row = [&](int y) {
        return reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface.pixels) + y * surface.pitch);
    };
    if (flip & SDL_FLIP_HORIZONTAL)
        for (int y = 0; y < height; ++y) std::reverse(row(y), row(y) + width);
    if (flip & SDL_FLIP_VERTICAL)
        for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
            std::swap_ranges(row(top), row(top) + width, row(bottom));
}

}  // namespace

bool ScaledCopies::Key::operator==(const Key& other) const {
    return texture == other.texture && SameRect(source, other.source) && width == other.width &&
           height == other.height && flip == other.flip && variant == other.variant;
}

std::size_t ScaledCopies::KeyHash::operator()(const Key& key) const {
    std::size_t hash = std::hash<const void*>{}(key.texture);
    for (int part : {key.source.x, key.source.y, key.source.w, key.source.h, key.width, key.height,
                     static_cast<int>(key.flip), key.variant})
        hash = hash * 1000003u ^ static_cast<std::size_t>(part);
    return hash;
}

ScaledCopies::~ScaledCopies() {
    for (auto& [key, copy] : copies_) Free(copy);
}

void ScaledCopies::Free(const Copy& copy) {
    SDL_FreeSurface(copy.view);
    if (copy.texture) SDL_DestroyTexture(copy.texture);
}

SDL_Texture* ScaledCopies::Get(SDL_Texture* texture, SDL_Surface* pixels, const SDL_Rect& source,
                               int width, int height, SDL_RendererFlip flip, int variant) {
    if (!pixels) return nullptr;
    Key key{texture, source, width, height, flip, variant};
    if (auto found = copies_.find(key); found != copies_.end()) {
        found->second.lastUsed = frame_;
        return found->second.texture;
    }

    // A new size of a part drawn last frame at another: scale into that copy again, under the
    // new key (the map's node moves over, so nothing is allocated).
    if (auto unused = Unused(key); unused != copies_.end()) {
        Copy& copy = unused->second;
        if (copy.capacityWidth < width || copy.capacityHeight < height) {
            Copy bigger = MakeCopy(texture, std::max(copy.capacityWidth, WithRoom(width)),
                                   std::max(copy.capacityHeight, WithRoom(height)));
            if (!bigger.texture) return nullptr;
            Free(copy);
            copy = bigger;
        }
        auto node = copies_.extract(unused);
        node.key() = key;
        Copy& moved = node.mapped();
        moved.lastUsed = frame_;
        bool scaled = Scale(pixels, source, moved, width, height, flip);
        SDL_Texture* drawn = moved.texture;
        copies_.insert(std::move(node));
        return scaled ? drawn : nullptr;
    }

    Copy made = MakeCopy(texture, width, height);
    if (!made.texture || !Scale(pixels, source, made, width, height, flip)) {
        Free(made);
        return nullptr;
    }
    made.lastUsed = frame_;
    copies_.emplace(key, made);
    return made.texture;
}

ScaledCopies::Map::iterator ScaledCopies::Unused(const Key& key) {
    return std::find_if(copies_.begin(), copies_.end(), [&](const auto& item) {
        return item.first.texture == key.texture && SameRect(item.first.source, key.source) &&
               item.first.flip == key.flip && item.first.variant == key.variant &&
               item.second.lastUsed != frame_;
    });
}

ScaledCopies::Copy ScaledCopies::MakeCopy(SDL_Texture* texture, int width, int height) {
    Uint32 format = 0;
    SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr);
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_GetTextureBlendMode(texture, &blend);
    Copy copy;
    copy.texture = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!copy.texture) return copy;
    SDL_SetTextureBlendMode(copy.texture, blend);
    copy.capacityWidth = width;
    copy.capacityHeight = height;
    return copy;
}

bool ScaledCopies::Scale(SDL_Surface* pixels, const SDL_Rect& source, Copy& copy, int width,
                         int height, SDL_RendererFlip flip) {
    void* memory = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(copy.texture, nullptr, &memory, &pitch) != 0) return false;
    if (!copy.view || copy.view->pixels != memory || copy.view->pitch != pitch) {
        SDL_FreeSurface(copy.view);
        copy.view = SDL_CreateRGBSurfaceWithFormatFrom(
            memory, copy.capacityWidth, copy.capacityHeight, 32, pitch, pixels->format->format);
    }
    bool scaled = copy.view != nullptr;
    if (scaled && width == source.w && height == source.h) {
        // Only mirrored: the pixels as they are.
        for (int y = 0; y < height; ++y)
            std::memcpy(static_cast<Uint8*>(copy.view->pixels) + y * copy.view->pitch,
                        static_cast<const Uint8*>(pixels->pixels) + (source.y + y) * pixels->pitch +
                            source.x * 4,
                        static_cast<std::size_t>(width) * 4);
    } else if (scaled) {
        SDL_Rect from = source;
        SDL_Rect area{0, 0, width, height};
        scaled = SDL_SoftStretchLinear(pixels, &from, copy.view, &area) == 0;
    }
    if (scaled) Mirror(*copy.view, width, height, flip);
    SDL_UnlockTexture(copy.texture);
    return scaled;
}

void ScaledCopies::EndFrame() {
    ++frame_;
    std::erase_if(copies_, [this](auto& item) {
        if (frame_ - item.second.lastUsed <= kKeepFrames) return false;
        Free(item.second);
        return true;
    });
}

}  // namespace engine
