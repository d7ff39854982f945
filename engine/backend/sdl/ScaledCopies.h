#pragma once

#include <SDL.h>

#include <cstdint>
#include <unordered_map>

namespace engine {

// Copies of texture parts already scaled to the size they are drawn at, for the software
// renderer. It scales a blended or tinted copy through a temporary surface the size of the
// destination, every time it draws it (and a copy that sticks out of the screen through one the
// size of the whole copy); drawn from a copy of the right size, the same pixels come from a plain
// blit. A copy not drawn for kKeepFrames frames is let go, so a size that is being animated
// leaves nothing behind.
class ScaledCopies {
  public:
    static constexpr std::uint64_t kKeepFrames = 2;

    explicit ScaledCopies(SDL_Renderer* renderer) : renderer_(renderer) {}
    ScaledCopies(const ScaledCopies&) = delete;
    ScaledCopies& operator=(const ScaledCopies&) = delete;
    ~ScaledCopies();

    // `source` of `texture` scaled to `width` x `height` pixels with the texture's own scale
    // mode, made on first use; null when it cannot be made (the caller draws unscaled copies
    // then). The copy's colour and alpha modulation and blend mode are the caller's to set.
    SDL_Texture* Get(SDL_Texture* texture, const SDL_Rect& source, int width, int height);

    // Ends a drawn frame: lets go of the copies that have not been drawn recently.
    void EndFrame();
    std::size_t size() const { return copies_.size(); }

  private:
    struct Key {
        SDL_Texture* texture;
        SDL_Rect source;
        int width, height;
        bool operator==(const Key& other) const;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };
    struct Copy {
        SDL_Texture* texture;
        std::uint64_t lastUsed;
    };

    SDL_Texture* Make(SDL_Texture* texture, const SDL_Rect& source, int width, int height);

    SDL_Renderer* renderer_;
    std::unordered_map<Key, Copy, KeyHash> copies_;
    std::uint64_t frame_ = 0;
};

}  // namespace engine
