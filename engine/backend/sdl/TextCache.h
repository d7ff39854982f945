#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>

#include "engine/backend/sdl/TextureCache.h"

namespace engine {

// Fonts by file and pixel size, and the textures and widths of text drawn with them. Text is
// rendered white once per (font, string) and tinted when drawn, so a colour change or fade renders
// nothing new; a texture or width not used for a while is let go. Beyond kMaxFonts open fonts (a
// label whose size is tweened asks for a new size every frame), the least recently used ones that
// the frame did not use are closed at its end, with their text.
// Text made only of the characters numbers are written with (kGlyphCharacters) is not rendered
// whole: it is put together from one image per character and font, placed as the font library
// places them, so a number that changes every frame renders nothing new.
class TextCache {
  public:
    // The font every label uses unless it names another, and the fallback for one that cannot
    // be opened (fonts-dejavu-core).
    static constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kDefaultBoldFont =
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    // Frames a text texture survives without being drawn.
    static constexpr std::uint64_t kKeepFrames = 120;
    // The screens use about eight sizes, and a pulsing label cycles through a few more every
    // second; below that the pulse would reopen its fonts and render its text anew every frame.
    static constexpr std::size_t kMaxFonts = 32;

    // Digits, signs, separators and space.
    static constexpr std::string_view kGlyphCharacters = "0123456789+-,.:/%x ";

    // `keepPixels`: keep each text's pixels beside its texture (the software renderer scales
    // from them).
    TextCache(SDL_Renderer* renderer, bool keepPixels);
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;
    ~TextCache();

    // The font at `path` (empty: the default font), `pixelSize` pixels tall. A file that cannot
    // be opened is reported once and replaced by the default font; null only when even that fails.
    // The font stays open at least until the end of the frame.
    TTF_Font* Font(const std::string& path, bool bold, int pixelSize);

    struct Rendered {
        TextureCache::Entry image;  // white on see-through
        int advance = 0;            // how far the next piece of text starts
        std::uint64_t lastUsed = 0;
    };
    // `text` in white, rendered on first use; null for empty text or when rendering fails.
    const Rendered* Render(TTF_Font* font, std::string_view text);
    // The advance width of `text` in pixels, measured on first use (composed text: added up from
    // its characters).
    int Width(TTF_Font* font, std::string_view text);

    // Whether `text` is put together from character images rather than rendered whole.
    static bool Composable(std::string_view text);
    struct Glyph {
        TextureCache::Entry image;  // no texture: nothing to draw (a space)
        int left = 0;               // where the image starts, from the pen
        int advance = 0;            // in 1/64 pixels
        bool made = false;
    };
    // Calls draw(glyph, x) for each character of composable, non-empty `text` that has an image,
    // with x where its image starts from the start of the text, in pixels; returns the text's
    // advance width. Each character's image is made on its first use with the font.
    template <typename Draw>
    int Compose(TTF_Font* font, std::string_view text, Draw&& draw) {
        Glyphs& glyphs = glyphs_[font];
        int pen = 0;  // in 1/64 pixels, as the font library adds up advances
        for (char c : text) {
            Glyph& glyph = glyphs[kGlyphCharacters.find(c)];
            if (!glyph.made) Make(font, c, glyph);
            if (glyph.image.texture) draw(glyph, PenPixel(pen) + glyph.left);
            pen += glyph.advance;
        }
        return PenPixel(pen);
    }

    // Ends a drawn frame: lets go of the text textures that have not been drawn recently and of
    // the fonts beyond kMaxFonts.
    void EndFrame();
    // How many distinct fonts are open.
    std::size_t openFonts() const;

  private:
    struct Key {
        TTF_Font* font;
        std::string text;
    };
    struct KeyView {
        TTF_Font* font;
        std::string_view text;
    };
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(const KeyView& k) const;
        std::size_t operator()(const Key& k) const { return (*this)(KeyView{k.font, k.text}); }
    };
    struct KeyEqual {
        using is_transparent = void;
        static KeyView View(const Key& k) { return {k.font, k.text}; }
        static KeyView View(const KeyView& k) { return k; }
        template <typename A, typename B>
        bool operator()(const A& a, const B& b) const {
            return View(a).font == View(b).font && View(a).text == View(b).text;
        }
    };

    struct Measured {
        int width;
        std::uint64_t lastUsed;
    };

    // A font file read whole: each size is opened from memory, so the font library's many
    // small reads (at opening and at every new glyph) are not seeks and reads on the file.
    struct FontFile {
        std::unique_ptr<void, void (*)(void*)> data;
        std::size_t size;
    };
    using Glyphs = std::array<Glyph, kGlyphCharacters.size()>;
    // The pixel a pen position falls in, as the font library places glyphs and ends text.
    static int PenPixel(int pen) { return pen >> 6; }
    // Measures `character` of `font` and renders its image into `glyph`.
    void Make(TTF_Font* font, char character, Glyph& glyph);
    // `surface` as a blended texture; the surface is kept in the entry or freed.
    TextureCache::Entry Upload(SDL_Surface* surface);
    static void Free(const TextureCache::Entry& entry);

    // The bytes of `file`, read on first use; null when it cannot be read.
    const FontFile* FileOf(std::string_view file);
    static int Measure(TTF_Font* font, const std::string& text);
    void CloseIdleFonts();
    // Closes `font` and forgets every entry and text texture made with it.
    void CloseFont(TTF_Font* font);

    SDL_Renderer* renderer_;
    bool keepPixels_;
    // Kept until the cache goes: the fonts opened from them read them as long as they are open.
    std::map<std::string, FontFile, std::less<>> files_;
    // By file, boldness and size (null: cannot be opened), found without building the file's
    // name; fallbacks share fonts.
    std::map<std::tuple<std::string, bool, int>, TTF_Font*, std::less<>> fonts_;
    // Every open font once, with the frame it was last asked for in.
    std::unordered_map<TTF_Font*, std::uint64_t> fontsLastUsed_;
    std::set<std::string, std::less<>> unreadableFonts_;  // reported already
    std::unordered_map<Key, Rendered, KeyHash, KeyEqual> texts_;
    std::unordered_map<Key, Measured, KeyHash, KeyEqual> widths_;
    std::unordered_map<TTF_Font*, Glyphs> glyphs_;  // kept while the font is open
    std::uint64_t frame_ = 0;
    bool ttfStarted_ = false;
};

}  // namespace engine
