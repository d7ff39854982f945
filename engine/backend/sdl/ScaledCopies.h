#pragma once

#include <SDL.h>

#include <cstdint>
#include <unordered_map>

namespace engine {

// Copies of texture parts already scaled to the size they are drawn at (and mirrored), for the
// software renderer. It scales a blended or tinted copy through a temporary surface the size of the
// destination, every time it draws it (and a copy that sticks out of the screen through one the
// size of the whole copy); drawn from a copy of the right size, the same pixels come from a plain
// blit. A part whose drawn size is being animated scales again, in place, into the copy it drew
// last frame (grown with some room to spare when it no longer fits), so an animation makes no new
// texture each frame. A copy not drawn for kKeepFrames frames is let go.
class ScaledCopies {
  public:
    static constexpr std::uint64_t kKeepFrames = 2;

    explicit ScaledCopies(SDL_Renderer* renderer) : renderer_(renderer) {}
    ScaledCopies(const ScaledCopies&) = delete;
    ScaledCopies& operator=(const ScaledCopies&) = delete;
    ~ScaledCopies();

    // A texture whose top-left `width` x `height` pixels hold `source` of `texture` (whose pixels
    // are `pixels`, in a 32-bit format) scaled linearly, as the renderer scales; null when it
    // cannot be made (the caller draws the texture itself then). It has the texture's format and
    // blend mode; its colour and alpha modulation are the caller's to set. Draws of one part at
    // one size with different `variant`s get copies of their own: SDL sets a blit up anew (and
    // allocates) each time a texture goes from tinted to untinted or opaque to translucent, so
    // the caller keeps those apart.
    // `flip` mirrors the copy, so a mirrored draw needs no rotation pass (which makes temporary
    // surfaces on every draw).
    SDL_Texture* Get(SDL_Texture* texture, SDL_Surface* pixels, const SDL_Rect& source, int width,
                     int height, SDL_RendererFlip flip, int variant);

    // Ends a drawn frame: lets go of the copies that have not been drawn recently.
    void EndFrame();
    std::size_t size() const { return copies_.size(); }

  private:
    struct Key {
        SDL_Texture* texture;
        SDL_Rect source;
        int width, height;
        SDL_RendererFlip flip;
        int variant;
        bool operator==(const Key& other) const;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };
    struct Copy {
        SDL_Texture* texture = nullptr;  // streaming, so it is scaled into where it lies
        SDL_Surface* view = nullptr;     // the texture's pixels as a surface, while they stay put
        int capacityWidth = 0, capacityHeight = 0;
        std::uint64_t lastUsed = 0;
    };
    using Map = std::unordered_map<Key, Copy, KeyHash>;

    // A copy of the same part not drawn this frame: the one an animated size drew last.
    Map::iterator Unused(const Key& key);
    // A copy of `texture`'s format and blend mode with room for `width` x `height` pixels.
    Copy MakeCopy(SDL_Texture* texture, int width, int height);
    static void Free(const Copy& copy);
    // Scales `source` of `pixels` into the top-left `width` x `height` pixels of `copy`, straight
    // into the texture's memory. (Drawing it there through the renderer would set SDL's blit up
    // anew each time, which allocates.)
    static bool Scale(SDL_Surface* pixels, const SDL_Rect& source, Copy& copy, int width,
                      int height, SDL_RendererFlip flip);

    SDL_Renderer* renderer_;
    Map copies_;
    std::uint64_t frame_ = 0;
};

}  // namespace engine
