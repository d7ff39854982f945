#include "engine/backend/sdl/FrameDrawer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {

Uint8 ToByte(float channel) {
    return static_cast<Uint8>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255));
}

void Tint(SDL_Texture* texture, Color color) {
    SDL_SetTextureColorMod(texture, ToByte(color.r), ToByte(color.g), ToByte(color.b));
    SDL_SetTextureAlphaMod(texture, ToByte(color.a));
}

// A missing image keeps its place on screen, in a colour nobody draws on purpose.
Color Placeholder(Color tint) {
    return {1, 0, 1, tint.a};
}

// The part of an image a sprite shows, in SDL's top-down pixels.
SDL_Rect SourceRect(const Sprite& sprite, const TextureCache::Entry& image) {
    if (sprite.region.width <= 0 || sprite.region.height <= 0)
        return {0, 0, image.width, image.height};
    const Rect& r = sprite.region;
    return {static_cast<int>(r.x), static_cast<int>(image.height - r.y - r.height),
            static_cast<int>(r.width), static_cast<int>(r.height)};
}

bool IsSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    return (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// `r` with its edges moved to whole pixels, so boxes that share an edge meet without a gap or an
// overlap (the software renderer truncates position and size separately).
SDL_FRect Snap(SDL_FRect r) {
    float left = std::round(r.x), top = std::round(r.y);
    return {left, top, std::round(r.x + r.w) - left, std::round(r.y + r.h) - top};
}

}  // namespace

void FrameData::Collect(Scene& scene) {
    Camera* camera = Camera::Main(scene);
    hasCamera = camera != nullptr;
    if (camera) {
        view = camera->view();
        background = camera->backgroundColor;
    }
    CollectSprites(scene, sprites);
    CollectUi(scene, ui);
}

FrameDrawer::FrameDrawer(SDL_Renderer* renderer, Settings settings)
    : renderer_(renderer),
      settings_(std::move(settings)),
      textures_(renderer, IsSoftware(renderer)),
      text_(renderer, IsSoftware(renderer)),
      scaled_(renderer) {
    software_ = IsSoftware(renderer);
    if (!settings_.font.empty()) fontPath_ = JoinContentPath(settings_.contentRoot, settings_.font);
}

void FrameDrawer::EndFrame() {
    text_.EndFrame();
    scaled_.EndFrame();
}

const TextureCache::Entry& FrameDrawer::Image(const std::string& image) {
    if (Sprites::contentRoot() != imagesRoot_) {
        images_.clear();
        imagesRoot_ = Sprites::contentRoot();
    }
    auto found = images_.find(image);
    if (found == images_.end()) {
        static const TextureCache::Entry refused{};
        const std::string path = Sprites::PathOf(image);
        const std::string problem = ContentFileProblem(imagesRoot_, path);
        if (!problem.empty())
            Log::Warning("Image " + Log::Quote(path) + " " + problem +
                         "; it is drawn as a magenta square");
        found = images_.emplace(image, problem.empty() ? &textures_.Get(path) : &refused).first;
    }
    return *found->second;
}

void FrameDrawer::Copy(const TextureCache::Entry& image, const SDL_Rect& source,
                       const SDL_FRect& dest, Color tint, double angle, SDL_RendererFlip flip) {
    // The software renderer draws at whole pixels, the size truncated.
    const int width = static_cast<int>(dest.w), height = static_cast<int>(dest.h);
    SDL_Texture* texture = image.texture;
    SDL_Rect from = source;
    SDL_FRect to = dest;
    if (software_ && width > 0 && height > 0 &&
        (width != source.w || height != source.h || flip != SDL_FLIP_NONE || angle != 0)) {
        const int variant = ((ToByte(tint.r) & ToByte(tint.g) & ToByte(tint.b)) == 255 ? 0 : 1) |
                            (ToByte(tint.a) == 255 ? 0 : 2);
        if (SDL_Texture* copy =
                scaled_.Get(texture, image.pixels, source, width, height, flip, variant, angle)) {
            texture = copy;
            from = {0, 0, width, height};
            if (angle != 0) {
                // The turned box, centred where the upright part would be.
                const SDL_Point box = ScaledCopies::TurnedSize(width, height, angle);
                from = {0, 0, box.x, box.y};
                to = {dest.x + (dest.w - static_cast<float>(box.x)) / 2,
                      dest.y + (dest.h - static_cast<float>(box.y)) / 2, static_cast<float>(box.x),
                      static_cast<float>(box.y)};
                angle = 0;
            }
            flip = SDL_FLIP_NONE;
        }
    }
    Tint(texture, tint);
    if (angle == 0 && flip == SDL_FLIP_NONE)
        SDL_RenderCopyF(renderer_, texture, &from, &to);
    else
        SDL_RenderCopyExF(renderer_, texture, &from, &to, angle, nullptr, flip);
}

SDL_FRect FrameDrawer::ToViewport(Rect r) const {
    return {r.x, screenHeight_ - r.y - r.height, r.width, r.height};
}

void FrameDrawer::Draw(const FrameData& frame, const Letterbox& box) {
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);  // the bars, and the screen where no camera draws

    SDL_Rect screen{box.x, box.y, box.width, box.height};
    SDL_RenderSetViewport(renderer_, &screen);
    screenHeight_ = static_cast<float>(box.height);
    if (frame.hasCamera) DrawWorld(frame);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    for (const UiDrawItem& item : frame.ui) {
        if (item.kind == UiDrawItem::Kind::Image)
            DrawImage(item);
        else
            DrawText(item);
    }
    // SDL gives the finger positions of later events as fractions of the viewport left set; the
    // backend reads them as fractions of the whole window.
    SDL_RenderSetViewport(renderer_, nullptr);
}

void FrameDrawer::DrawWorld(const FrameData& frame) {
    SDL_FRect area = ToViewport(frame.view.pixelRect);
    SDL_Rect clip{static_cast<int>(std::lround(area.x)), static_cast<int>(std::lround(area.y)),
                  static_cast<int>(std::lround(area.w)), static_cast<int>(std::lround(area.h))};
    SDL_RenderSetClipRect(renderer_, &clip);
    Color bg = frame.background;
    SDL_SetRenderDrawColor(renderer_, ToByte(bg.r), ToByte(bg.g), ToByte(bg.b), 255);
    SDL_RenderFillRect(renderer_, &clip);
    for (const DrawItem& item : frame.sprites) DrawSprite(item, frame.view);
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void FrameDrawer::DrawSprite(const DrawItem& item, const CameraView& view) {
    ScreenQuad quad = ToScreenQuad(item, view);
    SDL_FRect dest{quad.rect.x, quad.rect.y, quad.rect.width, quad.rect.height};
    const TextureCache::Entry* image = &textures_.disc();
    SDL_Rect source{0, 0, TextureCache::kDiscSize, TextureCache::kDiscSize};
    Color color = item.color;
    if (item.sprite) {
        image = &Image(item.sprite->image);
        if (image->texture) {
            source = SourceRect(*item.sprite, *image);
        } else {
            image = &textures_.white();
            source = {0, 0, 1, 1};
            color = Placeholder(color);
        }
    }
    if (!image->texture) return;
    int flip = (quad.flipX ? SDL_FLIP_HORIZONTAL : 0) | (quad.flipY ? SDL_FLIP_VERTICAL : 0);
    Copy(*image, source, dest, color, quad.angle, static_cast<SDL_RendererFlip>(flip));
}

void FrameDrawer::Stretch(const TextureCache::Entry& image, const SDL_Rect& source,
                          const SDL_FRect& dest, Color tint, int inset) {
    if (inset <= 0) {
        Copy(image, source, dest, tint);
        return;
    }
    // Corners keep the inset drawn at the canvas scale (the art is authored in reference pixels),
    // shrunk when the box is too small to hold two of them; edges and middle stretch.
    inset = std::min({inset, source.w / 2, source.h / 2});
    float drawn = std::min({inset * Canvas::scaleFactor(), dest.w / 2, dest.h / 2});
    const int sx[4] = {source.x, source.x + inset, source.x + source.w - inset,
                       source.x + source.w};
    const int sy[4] = {source.y, source.y + inset, source.y + source.h - inset,
                       source.y + source.h};
    const float dx[4] = {dest.x, std::round(dest.x + drawn), std::round(dest.x + dest.w - drawn),
                         dest.x + dest.w};
    const float dy[4] = {dest.y, std::round(dest.y + drawn), std::round(dest.y + dest.h - drawn),
                         dest.y + dest.h};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            SDL_Rect from{sx[column], sy[row], sx[column + 1] - sx[column], sy[row + 1] - sy[row]};
            SDL_FRect to{dx[column], dy[row], dx[column + 1] - dx[column], dy[row + 1] - dy[row]};
            if (from.w > 0 && from.h > 0 && to.w > 0 && to.h > 0) Copy(image, from, to, tint);
        }
    }
}

void FrameDrawer::DrawImage(const UiDrawItem& item) {
    if (item.fillAmount <= 0 || item.color.a <= 0) return;
    SDL_FRect dest = Snap(ToViewport(Canvas::ReferenceToScreen(item.rect)));
    // A partly filled bar shows the left part of the whole image rather than squeezing it in.
    bool clipped = item.fillAmount < 1;
    if (clipped) {
        SDL_Rect clip{static_cast<int>(std::floor(dest.x)), static_cast<int>(std::floor(dest.y)),
                      static_cast<int>(std::lround(dest.w * item.fillAmount)),
                      static_cast<int>(std::ceil(dest.h)) + 1};
        if (clip.w <= 0) return;
        SDL_RenderSetClipRect(renderer_, &clip);
    }
    const TextureCache::Entry* image = nullptr;
    if (item.sprite) image = &Image(item.sprite->image);
    if (image && image->texture) {
        auto inset = settings_.nineSliceInsets.find(item.sprite->image);
        Stretch(*image, SourceRect(*item.sprite, *image), dest, item.color,
                inset == settings_.nineSliceInsets.end() ? 0 : inset->second);
    } else {
        Color color = image ? Placeholder(item.color) : item.color;
        SDL_SetRenderDrawColor(renderer_, ToByte(color.r), ToByte(color.g), ToByte(color.b),
                               ToByte(color.a));
        SDL_RenderFillRectF(renderer_, &dest);
    }
    if (clipped) SDL_RenderSetClipRect(renderer_, nullptr);
}

TTF_Font* FrameDrawer::FontFor(float screenPixels, bool bold) {
    return text_.Font(fontPath_, bold, static_cast<int>(std::lround(screenPixels)));
}

void FrameDrawer::DrawText(const UiDrawItem& item) {
    const float canvasScale = Canvas::scaleFactor();
    const float lineHeight = item.fontSize * item.scale * canvasScale;  // as drawn
    if (lineHeight < 1) return;
    // A label drawn at another size than its own (its scale being tweened) draws the text of its
    // own size, scaled, so a size that changes every frame renders nothing new.
    const float ownHeight = item.fontSize * canvasScale;
    const bool scaled = std::lround(lineHeight) != std::lround(ownHeight);
    const float factor = scaled ? item.scale : 1;
    TTF_Font* font = FontFor(scaled ? ownHeight : lineHeight, item.bold);
    if (!font) return;

    // The label broken at its newlines into coloured pieces, each rendered (or found) once, or
    // put together from character images.
    pieces_.clear();
    int lines = 1;
    for (const TextRun& run : item.runs) {
        std::string_view rest = run.text;
        while (true) {
            std::size_t newline = rest.find('\n');
            std::string_view text = rest.substr(0, newline);
            if (!text.empty()) {
                Piece piece{nullptr, {}, 0, run.color, lines};
                if (TextCache::Composable(text)) {
                    piece.composed = text;
                    piece.advance = text_.Width(font, text);
                } else if ((piece.rendered = text_.Render(font, text))) {
                    piece.advance = piece.rendered->advance;
                }
                pieces_.push_back(piece);
            }
            if (newline == std::string_view::npos) break;
            ++lines;
            rest.remove_prefix(newline + 1);
        }
    }

    SDL_FRect box = ToViewport(Canvas::ReferenceToScreen(item.rect));
    float blockHeight = lineHeight * static_cast<float>(lines);
    float top = box.y + (box.h - blockHeight) * FractionFromTop(item.alignment);
    // The font's own height is a little more than its size; centre each line's glyphs on it.
    float glyphOffset = (lineHeight - static_cast<float>(TTF_FontHeight(font)) * factor) / 2;
    for (auto line = pieces_.begin(); line != pieces_.end();) {
        auto end = std::find_if(line, pieces_.end(),
                                [&](const Piece& piece) { return piece.line != line->line; });
        float width = 0;
        for (auto piece = line; piece != end; ++piece)
            width += static_cast<float>(piece->advance) * factor;
        // Whole pixels: a glyph texture drawn 1:1 on the pixel grid stays sharp.
        float x = std::round(box.x + (box.w - width) * HorizontalFraction(item.alignment));
        float y = std::round(top + lineHeight * static_cast<float>(line->line - 1) + glyphOffset);
        for (auto piece = line; piece != end; ++piece) {
            auto draw = [&](const TextureCache::Entry& image, float left) {
                // Edges on whole pixels, so scaled glyphs keep their width (the software
                // renderer truncates sizes).
                const SDL_FRect dest = Snap({left, y, static_cast<float>(image.width) * factor,
                                             static_cast<float>(image.height) * factor});
                Copy(image, {0, 0, image.width, image.height}, dest, piece->color);
            };
            if (piece->color.a > 0) {
                if (piece->rendered)
                    draw(piece->rendered->image, x);
                else if (!piece->composed.empty())
                    text_.Compose(font, piece->composed,
                                  [&](const TextCache::Glyph& glyph, int at) {
                                      draw(glyph.image, x + static_cast<float>(at) * factor);
                                  });
            }
            x += static_cast<float>(piece->advance) * factor;
        }
        line = end;
    }
}

Vec2 FrameDrawer::MeasureText(const std::string& plain, float fontSize, bool bold) {
    float scale = Canvas::scaleFactor();
    TTF_Font* font = FontFor(fontSize * scale, bold);
    if (!font) return Text::EstimateSize(plain, fontSize, bold);
    int lines = 1, widest = 0;
    std::string_view rest = plain;
    while (true) {
        std::size_t newline = rest.find('\n');
        widest = std::max(widest, text_.Width(font, rest.substr(0, newline)));
        if (newline == std::string_view::npos) break;
        ++lines;
        rest.remove_prefix(newline + 1);
    }
    return {static_cast<float>(widest) / scale, fontSize * static_cast<float>(lines)};
}

}  // namespace engine
