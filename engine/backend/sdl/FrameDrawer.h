#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/backend/DrawnText.h"
#include "engine/backend/sdl/Letterbox.h"
#include "engine/backend/sdl/ScaledCopies.h"
#include "engine/backend/sdl/TextCache.h"
#include "engine/backend/sdl/TextureCache.h"
#include "engine/render/DrawList.h"
#include "engine/ui/UiSystem.h"

namespace engine {

class Scene;

// Lets a map keyed by strings be searched with a string_view, building no string.
struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
        return std::hash<std::string_view>{}(text);
    }
};

// Everything one frame shows, copied out of the scene so the frame can be drawn again later (for
// a screenshot, or to repaint a paused window) without the scene.
struct FrameData {
    bool hasCamera = false;
    CameraView view;
    Color background = Color::Black();
    std::vector<DrawItem> sprites;
    std::vector<UiDrawItem> ui;

    // Fills this frame from the scene's main camera, sprites, particles and canvases; with
    // `sources`, also what drew each UI item.
    void Collect(Scene& scene, std::vector<UiDrawSource>* sources = nullptr);
};

// Draws frames into the letterboxed game screen of an SDL renderer: black bars, the camera's
// background and the world, then the UI canvases on top.
class FrameDrawer {
  public:
    struct Settings {
        std::string contentRoot;
        std::string font;  // path of the labels' font; empty: the default
        std::map<std::string, int> nineSliceInsets;
    };

    FrameDrawer(SDL_Renderer* renderer, Settings settings);

    void Draw(const FrameData& frame, const Letterbox& box);
    // Ends a presented frame (lets go of text and scaled copies not drawn for a while).
    void EndFrame();

    // Draws `frame` several times over, each label alone in white, then everything back to front
    // reading what lies under each label before and after it is drawn, and measures every label
    // (see DrawnText), named by `sources`. Leaves the last of these drawings in the renderer.
    void MeasureTexts(const FrameData& frame, const std::vector<UiDrawSource>& sources,
                      const Letterbox& box, std::vector<DrawnText>& texts);

    TextureCache& textures() { return textures_; }
    // Forgets what the window holds (it was drawn over, or made anew): the next frame is drawn
    // whole.
    void Invalidate() { drawnWhole_ = false; }
    // Size of `plain` in reference pixels, as Draw would lay it out on the current screen.
    Vec2 MeasureText(const std::string& plain, float fontSize, bool bold);

  private:
    void DrawWorld(const FrameData& frame);
    void DrawSprite(const DrawItem& item, const CameraView& view);
    // The rows [first, second) of viewport pixels that `item` covers across the whole width of
    // `clip`, when it is an opaque picture drawn upright.
    std::optional<std::pair<int, int>> OpaqueRows(const DrawItem& item, const CameraView& view,
                                                  const SDL_Rect& clip);
    void DrawImage(const UiDrawItem& item);
    void DrawText(const UiDrawItem& item);
    // Fills `dest` with `color`, blended.
    void Fill(const SDL_FRect& dest, Color color);
    // Copies the part `source` of `image` over `dest` (whole pixels), in nine pieces when
    // `inset` > 0.
    void Stretch(const TextureCache::Entry& image, const SDL_Rect& source, const SDL_FRect& dest,
                 Color tint, int inset);
    // Draws `source` of `image` tinted over `dest`; the software renderer draws a copy already
    // scaled to the size, so it blits rather than scales.
    void Copy(const TextureCache::Entry& image, const SDL_Rect& source, const SDL_FRect& dest,
              Color tint, double angle = 0, SDL_RendererFlip flip = SDL_FLIP_NONE);
    // The texture of a sprite's image, found by its name without building its path.
    const TextureCache::Entry& Image(const std::string& image);
    // Screen pixels (origin bottom-left) to the renderer's viewport (origin top-left).
    SDL_FRect ToViewport(Rect screenRect) const;
    TTF_Font* FontFor(float screenPixels, bool bold);
    // The font a label is drawn with, at the size it is drawn at.
    struct LabelFont {
        TTF_Font* font = nullptr;  // null: the label draws nothing
        float lineHeight = 0;      // in screen pixels
        float factor = 1;          // how much the font's glyphs are scaled when drawn
    };
    LabelFont FontOf(const UiDrawItem& item);
    // `item`'s runs with newlines in place of the blanks where a line drawn in `font` would grow
    // wider than `width` pixels, in wrapped_.
    const std::vector<TextRun>& Wrapped(const UiDrawItem& item, const LabelFont& font, float width);
    // Clears the renderer to black (unless told not to) and sets the viewport to the game screen.
    void BeginScreen(const Letterbox& box, bool clear = true);
    // The RGBA pixels of `area` of the game screen (top-left origin), read from the renderer.
    std::vector<Uint8> ReadPixels(const Letterbox& box, const SDL_Rect& area);

    // One blit or fill, as drawn.
    struct Op {
        SDL_Texture* texture = nullptr;  // null: a fill of `color`
        std::uint64_t version = 0;       // of a copy's pixels (see ScaledCopies::Get)
        SDL_Rect from{0, 0, 0, 0};
        SDL_FRect to{0, 0, 0, 0};
        double angle = 0;
        SDL_RendererFlip flip = SDL_FLIP_NONE;
        SDL_Color color{255, 255, 255, 255};  // the texture's modulation, or the fill's colour
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        SDL_Rect clip{0, 0, -1, -1};  // in viewport pixels; no width: unclipped
        bool operator==(const Op& other) const;
    };
    static constexpr SDL_Rect kUnclipped{0, 0, -1, -1};
    // How far ahead in the last frame's pictures one of this frame's is looked for.
    static constexpr std::size_t kLookAhead = 16;
    static constexpr std::size_t kMaxDirtyAreas = 6;
    // Whether any of `dest` (viewport pixels; turned by `angle` degrees) shows on the screen
    // inside the clip: nothing is made for what does not.
    bool Visible(const SDL_FRect& dest, double angle) const;
    // Records `op` (clipped as set) while a frame is put together; else draws it.
    void Emit(Op op);
    // Clips what is emitted after, in viewport pixels; null: unclipped.
    void SetClip(const SDL_Rect* clip);
    // Draws `op` clipped further to `within` (viewport pixels), when given.
    void Execute(const Op& op, const SDL_Rect* within);
    // The viewport pixels `op` can change (empty: none); false when it is turned or scaled by
    // the renderer, whose pixels cannot be told from its rectangles.
    bool Bounds(const Op& op, SDL_Rect& bounds) const;
    // Draws the frame put together: whole, or, `sinceLast`, only where it differs from the frame
    // drawn before.
    void DrawRecorded(bool sinceLast);
    // Merges dirty_ into a few areas; false when they cover so much that the whole frame is
    // cheaper to draw.
    bool MergeDirty();

    // A piece of a label between colour changes and newlines, on its line (from 1).
    struct Piece {
        const TextCache::Rendered* rendered;  // null: composed, or nothing to draw
        std::string_view composed;            // text put together from character images
        int advance;
        Color color;
        int line;
    };

    SDL_Renderer* renderer_;
    Settings settings_;
    std::string fontPath_;  // empty: the default font
    bool software_ = false;
    TextureCache textures_;
    TextCache text_;
    ScaledCopies scaled_;
    std::unordered_map<std::string, const TextureCache::Entry*, StringHash, std::equal_to<>>
        images_;
    std::string imagesRoot_;                 // the content folder images_ was filled from
    std::vector<Piece> pieces_;              // reused by every label
    std::vector<std::pair<int, int>> rows_;  // reused by DrawWorld
    bool recording_ = false;
    SDL_Rect clip_ = kUnclipped;
    std::vector<Op> ops_, lastOps_;  // this frame's and the last drawn one's, reused
    std::vector<SDL_Rect> dirty_;    // where they differ
    Letterbox drawnBox_;
    bool drawnWhole_ = false;       // the window holds the last frame drawn, all of it
    std::vector<TextRun> wrapped_;  // a wrapping label's runs, reused
    std::string plain_;             // its text, reused
    float screenWidth_ = 0, screenHeight_ = 0;
};

}  // namespace engine
