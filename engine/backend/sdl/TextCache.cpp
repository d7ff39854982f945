#include "engine/backend/sdl/TextCache.h"

#include <functional>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

TextCache::TextCache(SDL_Renderer* renderer) : renderer_(renderer) {
    ttfStarted_ = TTF_Init() == 0;
    if (!ttfStarted_)
        Log::Error(std::string("The font library cannot start (") + TTF_GetError() +
                   "); text is not drawn");
}

TextCache::~TextCache() {
    for (auto& [key, rendered] : texts_) SDL_DestroyTexture(rendered.texture);
    std::set<TTF_Font*> open;
    for (auto& [key, font] : fonts_)
        if (font) open.insert(font);
    for (TTF_Font* font : open) TTF_CloseFont(font);
    if (ttfStarted_) TTF_Quit();
}

TTF_Font* TextCache::Font(const std::string& path, bool bold, int pixelSize) {
    if (!ttfStarted_) return nullptr;
    if (pixelSize < 1) pixelSize = 1;
    std::string file = !path.empty() ? path : bold ? kDefaultBoldFont : kDefaultFont;
    auto key = std::make_tuple(file, bold, pixelSize);
    if (auto found = fonts_.find(key); found != fonts_.end()) return found->second;

    TTF_Font* font = TTF_OpenFont(file.c_str(), pixelSize);
    if (font) {
        // The default bold face is bold already; any other file is emboldened by the library.
        if (bold && !path.empty()) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    } else if (!path.empty()) {
        if (unreadableFonts_.insert(path).second)
            Log::Warning("Font " + path + " cannot be opened (" + TTF_GetError() +
                         "); using DejaVu Sans");
        font = Font("", bold, pixelSize);
    } else if (unreadableFonts_.insert(file).second) {
        Log::Error("The default font " + file + " cannot be opened (" + TTF_GetError() +
                   "); text is not drawn. Install fonts-dejavu-core.");
    }
    fonts_.emplace(std::move(key), font);
    return font;
}

std::size_t TextCache::KeyHash::operator()(const KeyView& k) const {
    return std::hash<std::string_view>{}(k.text) ^ (std::hash<const void*>{}(k.font) * 31);
}

const TextCache::Rendered* TextCache::Render(TTF_Font* font, std::string_view text) {
    if (!font || text.empty()) return nullptr;
    auto found = texts_.find(KeyView{font, text});
    if (found == texts_.end()) {
        Rendered rendered;
        std::string owned(text);
        if (SDL_Surface* surface =
                TTF_RenderUTF8_Blended(font, owned.c_str(), {255, 255, 255, 255})) {
            rendered.texture = SDL_CreateTextureFromSurface(renderer_, surface);
            rendered.width = surface->w;
            rendered.height = surface->h;
            SDL_FreeSurface(surface);
        }
        if (!rendered.texture) return nullptr;
        SDL_SetTextureBlendMode(rendered.texture, SDL_BLENDMODE_BLEND);
        found = texts_.emplace(Key{font, std::move(owned)}, rendered).first;
    }
    found->second.lastUsed = frame_;
    return &found->second;
}

int TextCache::Width(TTF_Font* font, std::string_view text) {
    if (!font || text.empty()) return 0;
    int width = 0;
    std::string owned(text);
    TTF_SizeUTF8(font, owned.c_str(), &width, nullptr);
    return width;
}

void TextCache::EndFrame() {
    ++frame_;
    std::erase_if(texts_, [this](auto& item) {
        if (frame_ - item.second.lastUsed <= kKeepFrames) return false;
        SDL_DestroyTexture(item.second.texture);
        return true;
    });
}

}  // namespace engine
