#pragma once

#include <SDL.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

// Copies of texture parts already scaled to the size they are drawn at (and mirrored), for the
// software renderer. It scales a blended or tinted copy through a temporary surface the size of the
// destination, every time it draws it (and a copy that sticks out of the screen through one the
// size of the whole copy); drawn from a copy of the right size, the same pixels come from a plain
// blit. A part whose drawn size is being animated scales again, in place, into the copy it drew
// last frame (grown with some room to spare when it no longer fits), so an animation makes no new
// texture each frame. A copy not drawn for kKeepFrames frames is let go.
// A turned draw gets a copy turned here too: the renderer's own rotation makes three temporary
// surfaces on every draw. Its copy has room for the part at any angle, so a shaking sprite turns
// into the same copy every frame, from an upright copy scaled once.
// A small copy let go is kept as a spare (the last kMaxSpares let go), to be filled again for the
// next part that needs a copy it has room for: sprites that come and go (a caught token, a
// spawned unit) then make no new texture.
// A tinted draw gets a copy with its tint multiplied in, as the renderer multiplies it, to be
// blitted untinted: the renderer's own tinted blend works channel by channel with divisions,
// about ten times as slow as its plain one.
class ScaledCopies {
  public:
    static constexpr std::uint64_t kKeepFrames = 2;
    static constexpr std::size_t kMaxSpares = 8;
    static constexpr int kMaxSparePixels = 256 * 256;
    static constexpr SDL_Color kUntinted{255, 255, 255, 255};

    explicit ScaledCopies(SDL_Renderer* renderer) : renderer_(renderer) {
        spares_.reserve(kMaxSpares);
    }
    ScaledCopies(const ScaledCopies&) = delete;
    ScaledCopies& operator=(const ScaledCopies&) = delete;
    ~ScaledCopies();

    // A texture whose top-left `width` x `height` pixels hold `source` of `texture` (whose pixels
    // are `pixels`, in a 32-bit format) scaled linearly, as the renderer scales; null when it
    // cannot be made (the caller draws the texture itself then). It has the texture's format and
    // blend mode (a format without alpha holds the pixels' bytes as they are), and `tint`
    // multiplied into its colour and alpha (a copy without alpha keeps none: its fade is the
    // caller's to set).
    // `flip` mirrors the copy, so a mirrored draw needs no rotation pass. `angle` (degrees
    // clockwise, about the middle, as the renderer turns) turns it: the turned part fills the
    // top-left TurnedSize pixels, to be drawn centred where the upright part would be. A turned
    // copy needs pixels with alpha. `inked`, when given, is set to the copy's InkedArea, and
    // `version` to a number that changes whenever any copy is filled anew: a texture drawn again
    // with the version it had still holds the same pixels.
    SDL_Texture* Get(SDL_Texture* texture, SDL_Surface* pixels, const SDL_Rect& source, int width,
                     int height, SDL_RendererFlip flip, SDL_Color tint = kUntinted,
                     double angle = 0, SDL_Rect* inked = nullptr, std::uint64_t* version = nullptr);
    // The size of the box that holds a `width` x `height` part turned by `angle` degrees.
    static SDL_Point TurnedSize(int width, int height, double angle);

    // Ends a drawn frame: lets go of the copies that have not been drawn recently.
    void EndFrame();
    std::size_t size() const { return copies_.size(); }
    std::size_t spares() const { return spares_.size(); }

  private:
    struct Key {
        SDL_Texture* texture;
        SDL_Rect source;
        int width, height;
        SDL_RendererFlip flip;
        Uint32 tint;  // SDL_Color's bytes
        bool turned;
        // Part of the key, so parts drawn in one frame at two angles have a copy each.
        double angle;
        bool operator==(const Key& other) const;
        bool tinted() const;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };
    struct Copy {
        SDL_Texture* texture = nullptr;  // streaming, so it is scaled into where it lies
        SDL_Surface* view = nullptr;     // the texture's pixels as a surface, while they stay put
        SDL_Surface* upright = nullptr;  // a turned copy's part scaled and mirrored, not turned
        int capacityWidth = 0, capacityHeight = 0;
        SDL_Rect inked{0, 0, 0, 0};  // of what the texture holds
        std::uint64_t version = 0;
        std::uint64_t lastUsed = 0;
    };
    using Map = std::unordered_map<Key, Copy, KeyHash>;

    // A copy of the same part not drawn this frame: the one an animated size drew last.
    Map::iterator Unused(const Key& key);
    // The copy Get hands out, found or filled.
    const Copy* Find(SDL_Texture* texture, SDL_Surface* pixels, const SDL_Rect& source, int width,
                     int height, SDL_RendererFlip flip, SDL_Color tint, double angle);
    // Fills the copy in `node` as `key` asks and keeps it under that key (moving a node over
    // allocates nothing); null when it cannot be filled.
    const Copy* Refill(Map::node_type node, SDL_Surface* pixels, const Key& key, double angle);
    // The format and blend mode of copies of `texture` (whose pixels are `pixels`).
    struct Kind {
        Uint32 format = SDL_PIXELFORMAT_UNKNOWN;
        SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    };
    static Kind KindOf(SDL_Texture* texture, SDL_Surface* pixels, bool turned);
    // A spare with room for `key`'s part, of the kind its copies are; empty if none.
    Map::node_type TakeSpare(SDL_Texture* texture, SDL_Surface* pixels, const Key& key);
    // A copy of the kind `texture`'s copies are, with room for `width` x `height` pixels (at any
    // angle when `key` is turned).
    Copy MakeCopy(SDL_Texture* texture, SDL_Surface* pixels, int width, int height, const Key& key);
    static void Free(const Copy& copy);
    // Fills `copy` with the part as `key` asks, turned by `angle`.
    bool Fill(SDL_Surface* pixels, const Key& key, Copy& copy, double angle);
    // Scales and mirrors `source` of `pixels` into the top-left `width` x `height` pixels of
    // `into`: a copy's texture memory, straight (drawing it there through the renderer would set
    // SDL's blit up anew each time, which allocates), or a turned copy's upright part.
    static bool Scale(SDL_Surface* pixels, const SDL_Rect& source, SDL_Surface& into, int width,
                      int height, SDL_RendererFlip flip);
    // Turns a turned copy's upright part into its texture by `angle`, and tints it.
    bool TurnInto(Copy& copy, const Key& key, double angle);
    // Locks the copy's texture and points its view at the pixels; null when it cannot.
    static SDL_Surface* Lock(Copy& copy, Uint32 format);

    SDL_Renderer* renderer_;
    Map copies_;
    std::vector<Map::node_type> spares_;
    std::uint64_t frame_ = 0;
    std::uint64_t fills_ = 0;
};

}  // namespace engine
