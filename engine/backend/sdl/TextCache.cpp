/*
 * Turns strings into textures and widths, keyed by TTF_Font pointer. A caller gets a font from
 * Font and hands it to Render, Width or Compose in the same frame. Font, Render and Width stamp
 * what they touch with frame_, and EndFrame reads those stamps to choose what to free. Closing a
 * font drops its entries from every map, so a pointer kept past EndFrame may dangle: ask Font
 * again each frame, which also renews the stamp.
 */
#include "engine/backend/sdl/TextCache.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

TextCache::TextCache(SDL_Renderer* renderer, bool keepPixels)
    : renderer_(renderer), keepPixels_(keepPixels) {
    ttfStarted_ = TTF_Init() == 0;
    if (!ttfStarted_)
        Log::Error(std::string("The font library cannot start (") + TTF_GetError() +
                   "); text is not drawn");
}

TextCache::~TextCache() {
    for (auto& [key, rendered] : texts_) Free(rendered.image);
    for (auto& [font, glyphs] : glyphs_)
        for (const Glyph& glyph : glyphs) Free(glyph.image);
    // fontsLastUsed_ lists each open font once, while fonts_ may hold one font under several keys
    // and would close it twice. Fonts must be closed before TTF_Quit, and files_ outlives this
    // body, so their bytes are still there.
    for (auto& [font, used] : fontsLastUsed_) TTF_CloseFont(font);
    if (ttfStarted_) TTF_Quit();
}

TTF_Font* TextCache::Font(const std::string& path, bool bold, int pixelSize) {
    if (!ttfStarted_) return nullptr;
    if (pixelSize < 1) pixelSize = 1;
    std::string_view file = !path.empty() ? std::string_view(path)
                            : bold        ? kDefaultBoldFont
                                          : kDefaultFont;
    if (auto found = fonts_.find(std::make_tuple(file, bold, pixelSize)); found != fonts_.end()) {
        if (found->second) fontsLastUsed_[found->second] = frame_;
        return found->second;
    }

    TTF_Font* font = nullptr;
    // SDL_RWFromConstMem does not copy the bytes, so files_ has to keep them. The argument 1 hands
    // the stream, not the memory, to the font library to close.
    if (const FontFile* bytes = FileOf(file))
        font = TTF_OpenFontRW(SDL_RWFromConstMem(bytes->data.get(), static_cast<int>(bytes->size)),
                              1, pixelSize);
    if (font) {
        // The default bold face is bold already; any other file is emboldened by the library.
        if (bold && !path.empty()) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    } else if (!path.empty()) {
        if (unreadableFonts_.insert(path).second)
            Log::Warning("Font " + path + " cannot be opened (" + TTF_GetError() +
                         "); using DejaVu Sans");
        // An empty path cannot reach this branch, so the recursion is one level deep. The fallback
        // is then stored under the requested path as well, leaving two keys for one font.
        font = Font("", bold, pixelSize);
    } else if (unreadableFonts_.emplace(file).second) {
        Log::Error("The default font " + std::string(file) + " cannot be opened (" +
                   TTF_GetError() + "); text is not drawn. Install fonts-dejavu-core.");
    }
    fonts_.emplace(std::make_tuple(std::string(file), bold, pixelSize), font);
    if (font) fontsLastUsed_[font] = frame_;
    return font;
}

const TextCache::FontFile* TextCache::FileOf(std::string_view file) {
    if (auto found = files_.find(file); found != files_.end()) return &found->second;
    std::size_t size = 0;
    FontFile bytes{{SDL_LoadFile(std::string(file).c_str(), &size), SDL_free}, size};
    // Memory is read through an int-sized view.
    if (!bytes.data || size > static_cast<std::size_t>(INT_MAX)) return nullptr;
    return &files_.emplace(std::string(file), std::move(bytes)).first->second;
}

std::size_t TextCache::KeyHash::operator()(const KeyView& k) const {
    return std::hash<std::string_view>{}(k.text) ^ (std::hash<const void*>{}(k.font) * 31);
}

TextureCache::Entry TextCache::Upload(SDL_Surface* surface) {
    TextureCache::Entry entry;
    entry.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    if (!entry.texture) {
        SDL_FreeSurface(surface);
        return entry;
    }
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
    entry.width = surface->w;
    entry.height = surface->h;
    entry.inked = keepPixels_ ? InkedArea(*surface, surface->w, surface->h)
                              : SDL_Rect{0, 0, surface->w, surface->h};
    if (keepPixels_)
        entry.pixels = surface;
    else
        SDL_FreeSurface(surface);
    return entry;
}

void TextCache::Free(const TextureCache::Entry& entry) {
    if (entry.texture) SDL_DestroyTexture(entry.texture);
    SDL_FreeSurface(entry.pixels);
}

const TextCache::Rendered* TextCache::Render(TTF_Font* font, std::string_view text) {
    if (!font || text.empty()) return nullptr;
    auto found = texts_.find(KeyView{font, text});
    if (found == texts_.end()) {
        Rendered rendered;
        std::string owned(text);
        if (SDL_Surface* surface =
                TTF_RenderUTF8_Blended(font, owned.c_str(), {255, 255, 255, 255})) {
            rendered.image = Upload(surface);
            rendered.advance = Measure(font, owned);
        }
        // Catches a failed render and a failed upload alike; neither is cached, so the next call
        // tries again.
        if (!rendered.image.texture) return nullptr;
        found = texts_.emplace(Key{font, std::move(owned)}, rendered).first;
    }
    found->second.lastUsed = frame_;
    return &found->second;
}

bool TextCache::Composable(std::string_view text) {
    // "12:30" passes and "3 kg" fails at the k. Empty text passes as well; Width has returned
    // before asking.
    return text.find_first_not_of(kGlyphCharacters) == std::string_view::npos;
}

// Advances stay in 1/64 pixels so that rounding does not pile up: if 64 copies are 672 pixels
// wide, one advances 10.5 pixels, and three end at 2016 >> 6 = 31, where rounding each to 11 would
// give 33.
void TextCache::Make(TTF_Font* font, char character, Glyph& glyph) {
    // Set before rendering, so a character whose image fails is not retried on every use.
    glyph.made = true;
    int minX = 0;
    TTF_GlyphMetrics32(font, Uint8(character), &minX, nullptr, nullptr, nullptr, nullptr);
    // The font library starts a text whose first glyph reaches left of the pen that much further
    // right; its image does the same.
    glyph.left = std::min(minX, 0);
    // Advances are not whole pixels: 64 of the character in a row measure it in 1/64 pixels.
    glyph.advance = Measure(font, std::string(64, character));
    if (character == ' ') return;
    const char text[2] = {character, 0};
    if (SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text, {255, 255, 255, 255}))
        glyph.image = Upload(surface);
}

int TextCache::Measure(TTF_Font* font, const std::string& text) {
    int width = 0;
    TTF_SizeUTF8(font, text.c_str(), &width, nullptr);
    return width;
}

int TextCache::Width(TTF_Font* font, std::string_view text) {
    if (!font || text.empty()) return 0;
    // The empty callback draws nothing, but Compose still makes missing character images, so
    // measuring a number prepares it for drawing. Such text never enters widths_.
    if (Composable(text)) return Compose(font, text, [](const Glyph&, int) {});
    auto found = widths_.find(KeyView{font, text});
    if (found == widths_.end()) {
        std::string owned(text);
        int width = Measure(font, owned);
        found = widths_.emplace(Key{font, std::move(owned)}, Measured{width, frame_}).first;
    }
    found->second.lastUsed = frame_;
    return found->second.width;
}

std::size_t TextCache::openFonts() const {
    return fontsLastUsed_.size();
}

void TextCache::CloseFont(TTF_Font* font) {
    // Everything keyed by the pointer has to go with the font: a font opened later may get the
    // same address and would otherwise find this one's text.
    std::erase_if(texts_, [font](auto& item) {
        if (item.first.font != font) return false;
        Free(item.second.image);
        return true;
    });
    if (auto glyphs = glyphs_.find(font); glyphs != glyphs_.end()) {
        for (const Glyph& glyph : glyphs->second) Free(glyph.image);
        glyphs_.erase(glyphs);
    }
    std::erase_if(widths_, [font](const auto& item) { return item.first.font == font; });
    std::erase_if(fonts_, [font](const auto& item) { return item.second == font; });
    fontsLastUsed_.erase(font);
    TTF_CloseFont(font);
}

void TextCache::CloseIdleFonts() {
    if (fontsLastUsed_.size() <= kMaxFonts) return;
    std::vector<std::pair<std::uint64_t, TTF_Font*>> idle;
    for (const auto& [font, used] : fontsLastUsed_)
        if (used < frame_) idle.emplace_back(used, font);
    std::sort(idle.begin(), idle.end());
    // With 40 open and 20 idle this closes the 8 oldest; with 35 open and 2 idle it closes both
    // and 33 stay open.
    std::size_t excess = std::min(fontsLastUsed_.size() - kMaxFonts, idle.size());
    for (std::size_t i = 0; i < excess; ++i) CloseFont(idle[i].second);
}

void TextCache::EndFrame() {
    // Must come before the counter moves: fonts used in this frame are spared by having a stamp
    // equal to frame_.
    CloseIdleFonts();
    ++frame_;
    std::erase_if(texts_, [this](auto& item) {
        // Text stamped in frame 10 is still kept when frame_ reaches 130 and is freed at 131.
        if (frame_ - item.second.lastUsed <= kKeepFrames) return false;
        Free(item.second.image);
        return true;
    });
    std::erase_if(widths_,
                  [this](const auto& item) { return frame_ - item.second.lastUsed > kKeepFrames; });
}

}  // namespace engine
