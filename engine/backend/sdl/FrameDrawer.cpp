#include "engine/backend/sdl/FrameDrawer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>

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

// Below this alpha a run of text counts as not drawn at all (a label fading in or out).
constexpr float kFaintestSeenAlpha = 0.1f;
// How far a colour channel may drift between two drawings of the same pixels.
constexpr int kSameChannel = 2;

// The relative luminance of an sRGB colour with channels from 0 to 255, as contrast ratios are
// reckoned.
float Luminance(float r, float g, float b) {
    auto linear = [](float channel) {
        channel /= 255;
        return channel <= 0.04045f ? channel / 12.92f : std::pow((channel + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * linear(r) + 0.7152f * linear(g) + 0.0722f * linear(b);
}

// From 1 (no difference) to 21 (black on white).
float ContrastRatio(float luminanceA, float luminanceB) {
    return (std::max(luminanceA, luminanceB) + 0.05f) / (std::min(luminanceA, luminanceB) + 0.05f);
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

// The part of the game screen (top-left origin) the camera draws the world in.
SDL_Rect WorldClip(const CameraView& view, float screenHeight) {
    const Rect& r = view.pixelRect;
    return {static_cast<int>(std::lround(r.x)),
            static_cast<int>(std::lround(screenHeight - r.y - r.height)),
            static_cast<int>(std::lround(r.width)), static_cast<int>(std::lround(r.height))};
}

}  // namespace

void FrameData::Collect(Scene& scene, std::vector<UiDrawSource>* sources) {
    Camera* camera = Camera::Main(scene);
    hasCamera = camera != nullptr;
    if (camera) {
        view = camera->view();
        background = camera->backgroundColor;
    }
    CollectSprites(scene, sprites);
    CollectUi(scene, ui, sources);
}

FrameDrawer::FrameDrawer(SDL_Renderer* renderer, Settings settings)
    : renderer_(renderer),
      settings_(std::move(settings)),
      // Opaque images are drawn by the software renderer as rows copied into the window, whose
      // pixels have no alpha.
      textures_(renderer, IsSoftware(renderer),
                IsSoftware(renderer) ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_UNKNOWN),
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
    if (!Visible(dest, angle)) return;
    // The software renderer draws at whole pixels, the size truncated.
    const int width = static_cast<int>(dest.w), height = static_cast<int>(dest.h);
    SDL_Texture* texture = image.texture;
    SDL_Rect from = source;
    SDL_FRect to = dest;
    const SDL_Color bytes{ToByte(tint.r), ToByte(tint.g), ToByte(tint.b), ToByte(tint.a)};
    const bool tinted = (bytes.r & bytes.g & bytes.b & bytes.a) != 255;
    // Whether what is drawn has no alpha of its own: it blends only to fade.
    bool opaque = image.opaque;
    SDL_Rect inked = image.inked;  // of the texture drawn
    std::uint64_t version = 0;     // of a copy's pixels
    if (software_ && width > 0 && height > 0 &&
        (tinted || width != source.w || height != source.h || flip != SDL_FLIP_NONE ||
         angle != 0)) {
        // A copy without alpha takes the fade from the renderer.
        const bool fades = opaque && angle == 0;
        const SDL_Color baked{bytes.r, bytes.g, bytes.b, fades ? Uint8(255) : bytes.a};
        if (SDL_Texture* copy = scaled_.Get(texture, image.pixels, source, width, height, flip,
                                            baked, angle, &inked, &version)) {
            texture = copy;
            tint = {1, 1, 1, fades ? tint.a : 1};
            from = {0, 0, width, height};
            if (angle != 0) {
                // The turned box, centred where the upright part would be.
                const SDL_Point box = ScaledCopies::TurnedSize(width, height, angle);
                from = {0, 0, box.x, box.y};
                to = {dest.x + (dest.w - static_cast<float>(box.x)) / 2,
                      dest.y + (dest.h - static_cast<float>(box.y)) / 2, static_cast<float>(box.x),
                      static_cast<float>(box.y)};
                angle = 0;
                opaque = false;  // its corners are see-through
            }
            flip = SDL_FLIP_NONE;
        }
    }
    // Drawn at its own size, only its inked part: blending a see-through pixel leaves it as it was.
    if (software_ && angle == 0 && flip == SDL_FLIP_NONE && from.w == static_cast<int>(to.w) &&
        from.h == static_cast<int>(to.h)) {
        SDL_Rect drawn;
        if (!SDL_IntersectRect(&from, &inked, &drawn)) return;
        // At the pixels the renderer puts the whole part at: its corner truncated.
        to = {static_cast<float>(static_cast<int>(to.x) + drawn.x - from.x),
              static_cast<float>(static_cast<int>(to.y) + drawn.y - from.y),
              static_cast<float>(drawn.w), static_cast<float>(drawn.h)};
        from = drawn;
    }
    Op op;
    op.texture = texture;
    op.version = version;
    op.from = from;
    op.to = to;
    op.angle = angle;
    op.flip = flip;
    op.color = {ToByte(tint.r), ToByte(tint.g), ToByte(tint.b), ToByte(tint.a)};
    if (opaque)
        op.blend = op.color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    else
        SDL_GetTextureBlendMode(texture, &op.blend);
    Emit(op);
}

bool FrameDrawer::Visible(const SDL_FRect& dest, double angle) const {
    // Turned, a part stays within the circle around its middle through its corners.
    const float reach = angle == 0 ? 0 : std::hypot(dest.w, dest.h) / 2;
    const float middleX = dest.x + dest.w / 2, middleY = dest.y + dest.h / 2;
    const float halfWidth = std::max(dest.w / 2, reach), halfHeight = std::max(dest.h / 2, reach);
    SDL_Rect shown{0, 0, static_cast<int>(screenWidth_), static_cast<int>(screenHeight_)};
    if (clip_.w >= 0 && !SDL_IntersectRect(&shown, &clip_, &shown)) return false;
    // A pixel wider each way than the renderer's truncation could reach.
    return middleX + halfWidth >= static_cast<float>(shown.x) - 1 &&
           middleX - halfWidth <= static_cast<float>(shown.x + shown.w) + 1 &&
           middleY + halfHeight >= static_cast<float>(shown.y) - 1 &&
           middleY - halfHeight <= static_cast<float>(shown.y + shown.h) + 1;
}

bool FrameDrawer::Op::operator==(const Op& other) const {
    return texture == other.texture && version == other.version &&
           SDL_RectEquals(&from, &other.from) && to.x == other.to.x && to.y == other.to.y &&
           to.w == other.to.w && to.h == other.to.h && angle == other.angle && flip == other.flip &&
           color.r == other.color.r && color.g == other.color.g && color.b == other.color.b &&
           color.a == other.color.a && blend == other.blend && SDL_RectEquals(&clip, &other.clip);
}

void FrameDrawer::Emit(Op op) {
    op.clip = clip_;
    if (recording_)
        ops_.push_back(op);
    else
        Execute(op, nullptr);
}

void FrameDrawer::SetClip(const SDL_Rect* clip) {
    clip_ = clip ? *clip : kUnclipped;
}

void FrameDrawer::Execute(const Op& op, const SDL_Rect* within) {
    SDL_Rect clip = op.clip;
    const bool clipped = clip.w >= 0 || within;
    if (within && clip.w < 0)
        clip = *within;
    else if (within && !SDL_IntersectRect(&op.clip, within, &clip))
        return;
    SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);
    const SDL_Color& c = op.color;
    if (!op.texture) {
        SDL_SetRenderDrawBlendMode(renderer_, op.blend);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(renderer_, &op.to);
        return;
    }
    SDL_SetTextureColorMod(op.texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(op.texture, c.a);
    SDL_SetTextureBlendMode(op.texture, op.blend);
    if (op.angle == 0 && op.flip == SDL_FLIP_NONE)
        SDL_RenderCopyF(renderer_, op.texture, &op.from, &op.to);
    else
        SDL_RenderCopyExF(renderer_, op.texture, &op.from, &op.to, op.angle, nullptr, op.flip);
}

bool FrameDrawer::Bounds(const Op& op, SDL_Rect& bounds) const {
    if (op.angle != 0 || op.flip != SDL_FLIP_NONE) return false;
    // Where the software renderer puts it: corner and size truncated (a fill at least a pixel).
    bounds = {static_cast<int>(op.to.x), static_cast<int>(op.to.y), static_cast<int>(op.to.w),
              static_cast<int>(op.to.h)};
    if (op.texture && (bounds.w != op.from.w || bounds.h != op.from.h)) return false;
    if (!op.texture) {
        bounds.w = std::max(bounds.w, 1);
        bounds.h = std::max(bounds.h, 1);
    }
    const SDL_Rect screen{0, 0, drawnBox_.width, drawnBox_.height};
    if (!SDL_IntersectRect(&bounds, &screen, &bounds) ||
        (op.clip.w >= 0 && !SDL_IntersectRect(&bounds, &op.clip, &bounds)))
        bounds = {0, 0, 0, 0};
    return true;
}

void FrameDrawer::DrawRecorded(bool sinceLast) {
    recording_ = false;
    dirty_.clear();
    bool whole = !sinceLast;
    auto changed = [&](const Op& op) {
        SDL_Rect bounds;
        if (!Bounds(op, bounds))
            whole = true;
        else if (bounds.w > 0 && bounds.h > 0)
            dirty_.push_back(bounds);
    };
    // The two frames' pictures matched in order; a pixel that no unmatched one touches is
    // drawn by the same pictures in the same order as before.
    if (!whole) {
        std::size_t next = 0;  // in lastOps_
        for (const Op& op : ops_) {
            const std::size_t end = std::min(lastOps_.size(), next + kLookAhead);
            std::size_t found = next;
            while (found < end && !(lastOps_[found] == op)) ++found;
            if (found == end) {
                changed(op);
                continue;
            }
            for (; next < found; ++next) changed(lastOps_[next]);
            next = found + 1;
        }
        for (; next < lastOps_.size(); ++next) changed(lastOps_[next]);
    }
    if (!whole) whole = !MergeDirty();
    if (whole) {
        for (const Op& op : ops_) Execute(op, nullptr);
    } else {
        for (const SDL_Rect& area : dirty_)
            for (const Op& op : ops_) {
                SDL_Rect bounds;
                if (Bounds(op, bounds) && SDL_HasIntersection(&bounds, &area)) Execute(op, &area);
            }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    lastOps_.swap(ops_);
    ops_.clear();
}

bool FrameDrawer::MergeDirty() {
    // Areas that overlap or nearly touch become one; many become their bounding box.
    constexpr int kNear = 8;
    if (dirty_.size() > kMaxDirtyAreas * 4) {
        SDL_Rect all = dirty_.front();
        for (const SDL_Rect& area : dirty_) SDL_UnionRect(&all, &area, &all);
        dirty_.assign(1, all);
    }
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < dirty_.size() && !merged; ++i)
            for (std::size_t j = i + 1; j < dirty_.size() && !merged; ++j) {
                const SDL_Rect grown{dirty_[i].x - kNear, dirty_[i].y - kNear,
                                     dirty_[i].w + 2 * kNear, dirty_[i].h + 2 * kNear};
                if (!SDL_HasIntersection(&grown, &dirty_[j])) continue;
                SDL_UnionRect(&dirty_[i], &dirty_[j], &dirty_[i]);
                dirty_.erase(dirty_.begin() + static_cast<std::ptrdiff_t>(j));
                merged = true;
            }
    }
    if (dirty_.size() > kMaxDirtyAreas) {
        SDL_Rect all = dirty_.front();
        for (const SDL_Rect& area : dirty_) SDL_UnionRect(&all, &area, &all);
        dirty_.assign(1, all);
    }
    // Drawing most of the screen in parts costs more than drawing it once.
    long area = 0;
    for (const SDL_Rect& part : dirty_) area += static_cast<long>(part.w) * part.h;
    return area * 2 < static_cast<long>(drawnBox_.width) * drawnBox_.height;
}

SDL_FRect FrameDrawer::ToViewport(Rect r) const {
    return {r.x, screenHeight_ - r.y - r.height, r.width, r.height};
}

void FrameDrawer::BeginScreen(const Letterbox& box, bool clear) {
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SetClip(nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    if (clear) SDL_RenderClear(renderer_);  // the bars, and the screen where no camera draws

    SDL_Rect screen{box.x, box.y, box.width, box.height};
    SDL_RenderSetViewport(renderer_, &screen);
    screenWidth_ = static_cast<float>(box.width);
    screenHeight_ = static_cast<float>(box.height);
}

void FrameDrawer::Draw(const FrameData& frame, const Letterbox& box) {
    // Nothing to clear when the world's background fills the whole window.
    int outputWidth = 0, outputHeight = 0;
    SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
    const SDL_Rect output{0, 0, outputWidth, outputHeight};
    const SDL_Rect world = WorldClip(frame.view, static_cast<float>(box.height));
    const bool filled =
        frame.hasCamera && box.x == 0 && box.y == 0 && SDL_RectEquals(&output, &world);
    BeginScreen(box, !filled);
    // The software renderer's frame is put together first and drawn where it differs from the
    // one drawn before, when that one is still in the window whole.
    const bool sinceLast =
        drawnWhole_ && filled && box.width == drawnBox_.width && box.height == drawnBox_.height;
    recording_ = software_;
    drawnBox_ = box;
    if (frame.hasCamera) DrawWorld(frame);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    for (const UiDrawItem& item : frame.ui) {
        if (item.kind == UiDrawItem::Kind::Image)
            DrawImage(item);
        else
            DrawText(item);
    }
    if (software_) DrawRecorded(sinceLast);
    drawnWhole_ = software_ && filled;
    // SDL gives the finger positions of later events as fractions of the viewport left set; the
    // backend reads them as fractions of the whole window.
    SDL_RenderSetViewport(renderer_, nullptr);
}

void FrameDrawer::DrawWorld(const FrameData& frame) {
    const SDL_Rect clip = WorldClip(frame.view, screenHeight_);
    SetClip(&clip);
    // What lies under the last opaque picture that covers the whole view is never seen, nor the
    // background where opaque pictures as wide as the view cover every row.
    auto first = frame.sprites.begin();
    rows_.clear();
    for (auto item = frame.sprites.begin(); item != frame.sprites.end(); ++item) {
        const std::optional<std::pair<int, int>> rows = OpaqueRows(*item, frame.view, clip);
        if (!rows) continue;
        if (rows->first <= clip.y && rows->second >= clip.y + clip.h) {
            first = item;
            rows_.clear();
        }
        rows_.push_back(*rows);
    }
    std::sort(rows_.begin(), rows_.end());
    int covered = clip.y;  // every row above this one is covered
    for (const auto& [top, bottom] : rows_)
        if (top <= covered) covered = std::max(covered, bottom);
    if (covered < clip.y + clip.h) {
        const Color& bg = frame.background;
        Op fill;
        fill.to = {static_cast<float>(clip.x), static_cast<float>(clip.y),
                   static_cast<float>(clip.w), static_cast<float>(clip.h)};
        fill.color = {ToByte(bg.r), ToByte(bg.g), ToByte(bg.b), 255};
        fill.blend = SDL_BLENDMODE_NONE;
        Emit(fill);
    }
    for (auto item = first; item != frame.sprites.end(); ++item) DrawSprite(*item, frame.view);
    SetClip(nullptr);
}

std::optional<std::pair<int, int>> FrameDrawer::OpaqueRows(const DrawItem& item,
                                                           const CameraView& view,
                                                           const SDL_Rect& clip) {
    if (!item.sprite || ToByte(item.color.a) != 255) return std::nullopt;
    const ScreenQuad quad = ToScreenQuad(item, view);
    if (quad.angle != 0 || !Image(item.sprite->image).opaque) return std::nullopt;
    // Where the renderer puts it: its corner and size truncated to whole pixels.
    const int left = static_cast<int>(quad.rect.x), top = static_cast<int>(quad.rect.y);
    if (left > clip.x || left + static_cast<int>(quad.rect.width) < clip.x + clip.w)
        return std::nullopt;
    return std::pair(top, top + static_cast<int>(quad.rect.height));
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
        SetClip(&clip);
    }
    const TextureCache::Entry* image = nullptr;
    if (item.sprite) image = &Image(item.sprite->image);
    if (image && image->texture) {
        auto inset = settings_.nineSliceInsets.find(item.sprite->image);
        Stretch(*image, SourceRect(*item.sprite, *image), dest, item.color,
                inset == settings_.nineSliceInsets.end() ? 0 : inset->second);
    } else {
        Fill(dest, image ? Placeholder(item.color) : item.color);
    }
    if (clipped) SetClip(nullptr);
}

void FrameDrawer::Fill(const SDL_FRect& dest, Color color) {
    const Uint8 alpha = ToByte(color.a);
    // The software renderer blends a rectangle channel by channel with divisions; it blends a
    // copy of a white pixel stretched and tinted several times as fast.
    if (software_ && alpha != 255) {
        Copy(textures_.white(), {0, 0, 1, 1}, dest, color);
        return;
    }
    Op fill;
    fill.to = dest;
    fill.color = {ToByte(color.r), ToByte(color.g), ToByte(color.b), alpha};
    // Opaque, it is filled as it would blend, without the blend.
    fill.blend = alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    Emit(fill);
}

TTF_Font* FrameDrawer::FontFor(float screenPixels, bool bold) {
    return text_.Font(fontPath_, bold, static_cast<int>(std::lround(screenPixels)));
}

FrameDrawer::LabelFont FrameDrawer::FontOf(const UiDrawItem& item) {
    const float canvasScale = Canvas::scaleFactor();
    const float lineHeight = item.fontSize * item.scale * canvasScale;  // as drawn
    if (lineHeight < 1) return {};
    // A label drawn at another size than its own (its scale being tweened) draws the text of its
    // own size, scaled, so a size that changes every frame renders nothing new.
    const float ownHeight = item.fontSize * canvasScale;
    const bool scaled = std::lround(lineHeight) != std::lround(ownHeight);
    return {FontFor(scaled ? ownHeight : lineHeight, item.bold), lineHeight,
            scaled ? item.scale : 1};
}

const std::vector<TextRun>& FrameDrawer::Wrapped(const UiDrawItem& item, const LabelFont& font,
                                                 float width) {
    wrapped_ = item.runs;
    plain_.clear();
    for (const TextRun& run : item.runs) plain_ += run.text;
    // Greedy, a word at a time: a blank becomes a newline when the word after it would not fit.
    std::size_t lineStart = 0, lastBlank = std::string::npos;
    std::string breaks(plain_.size(), '\0');
    for (std::size_t i = 0; i <= plain_.size(); ++i) {
        const bool end = i == plain_.size();
        if (!end && plain_[i] != ' ' && plain_[i] != '\n') continue;
        const std::string_view line(plain_.data() + lineStart, i - lineStart);
        if (lastBlank != std::string::npos &&
            static_cast<float>(text_.Width(font.font, line)) * font.factor > width) {
            breaks[lastBlank] = '\n';
            lineStart = lastBlank + 1;
        }
        if (end) break;
        if (plain_[i] == '\n') {
            lineStart = i + 1;
            lastBlank = std::string::npos;
        } else {
            lastBlank = i;
        }
    }
    std::size_t at = 0;
    for (TextRun& run : wrapped_)
        for (char& c : run.text)
            if (breaks[at++] == '\n') c = '\n';
    return wrapped_;
}

void FrameDrawer::DrawText(const UiDrawItem& item) {
    const LabelFont labelFont = FontOf(item);
    const auto [font, lineHeight, factor] = labelFont;
    if (!font) return;
    SDL_FRect box = ToViewport(Canvas::ReferenceToScreen(item.rect));
    const std::vector<TextRun>& runs = item.wrap ? Wrapped(item, labelFont, box.w) : item.runs;

    // The label broken at its newlines into coloured pieces, each rendered (or found) once, or
    // put together from character images.
    pieces_.clear();
    int lines = 1;
    for (const TextRun& run : runs) {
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

std::vector<Uint8> FrameDrawer::ReadPixels(const Letterbox& box, const SDL_Rect& area) {
    std::vector<Uint8> pixels(static_cast<std::size_t>(area.w) * static_cast<std::size_t>(area.h) *
                              4);
    SDL_RenderSetViewport(renderer_, nullptr);
    const SDL_Rect output{box.x + area.x, box.y + area.y, area.w, area.h};
    SDL_RenderReadPixels(renderer_, &output, SDL_PIXELFORMAT_RGBA32, pixels.data(), area.w * 4);
    const SDL_Rect screen{box.x, box.y, box.width, box.height};
    SDL_RenderSetViewport(renderer_, &screen);
    return pixels;
}

void FrameDrawer::MeasureTexts(const FrameData& frame, const std::vector<UiDrawSource>& sources,
                               const Letterbox& box, std::vector<DrawnText>& texts) {
    texts.clear();
    const SDL_Rect whole{0, 0, box.width, box.height};
    if (whole.w <= 0 || whole.h <= 0) return;
    Draw(frame, box);
    const std::vector<Uint8> finished = ReadPixels(box, whole);

    // Where each label puts ink: the label alone, in white on black. A run too faint to see
    // puts none.
    struct Ink {
        std::size_t item;
        SDL_Rect area{0, 0, 0, 0};  // around every pixel it touches
        std::vector<Uint8> coverage, before, after;
    };
    std::vector<Ink> inks;
    for (std::size_t i = 0; i < frame.ui.size(); ++i) {
        if (frame.ui[i].kind != UiDrawItem::Kind::Text) continue;
        UiDrawItem white = frame.ui[i];
        for (TextRun& run : white.runs)
            run.color = {1, 1, 1, run.color.a >= kFaintestSeenAlpha ? 1.0f : 0.0f};
        BeginScreen(box);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        DrawText(white);
        const std::vector<Uint8> mask = ReadPixels(box, whole);
        int left = whole.w, top = whole.h, right = -1, bottom = -1;
        for (int y = 0; y < whole.h; ++y)
            for (int x = 0; x < whole.w; ++x)
                if (mask[(static_cast<std::size_t>(y) * whole.w + x) * 4] > 0) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        Ink& ink = inks.emplace_back();
        ink.item = i;
        if (right < 0) continue;
        ink.area = {left, top, right - left + 1, bottom - top + 1};
        ink.coverage.reserve(static_cast<std::size_t>(ink.area.w) * ink.area.h);
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                ink.coverage.push_back(mask[(static_cast<std::size_t>(y) * whole.w + x) * 4]);
    }

    // Everything again, back to front, reading what each label lies on and how it leaves it.
    BeginScreen(box);
    if (frame.hasCamera) DrawWorld(frame);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    auto next = inks.begin();
    for (std::size_t i = 0; i < frame.ui.size(); ++i) {
        const UiDrawItem& item = frame.ui[i];
        if (item.kind == UiDrawItem::Kind::Image) {
            DrawImage(item);
            continue;
        }
        Ink& ink = *next++;
        if (ink.area.w > 0) ink.before = ReadPixels(box, ink.area);
        DrawText(item);
        if (ink.area.w > 0) ink.after = ReadPixels(box, ink.area);
    }

    for (const Ink& ink : inks) {
        const UiDrawItem& item = frame.ui[ink.item];
        DrawnText& text = texts.emplace_back();
        text.name = sources[ink.item].name;
        for (const TextRun& run : item.runs) text.text += run.text;
        const LabelFont font = FontOf(item);
        text.fontPixels = font.lineHeight;
        int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
        if (font.font &&
            TTF_GlyphMetrics32(font.font, 'H', &minX, &maxX, &minY, &maxY, &advance) == 0)
            text.capHeight = static_cast<float>(maxY) * font.factor;

        // Ink is a pixel the text covers at least half; it shows where nothing drawn later
        // changed it. Its colour is the text's, taken out of the blend with what lay behind.
        int inkPixels = 0, shown = 0;
        int left = ink.area.w, top = ink.area.h, right = -1, bottom = -1;
        std::vector<float> ratios;
        for (int y = 0; y < ink.area.h; ++y) {
            for (int x = 0; x < ink.area.w; ++x) {
                const std::size_t at = static_cast<std::size_t>(y) * ink.area.w + x;
                const float coverage = static_cast<float>(ink.coverage[at]) / 255;
                if (coverage < 0.5f) continue;
                ++inkPixels;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                const Uint8* before = &ink.before[at * 4];
                const Uint8* after = &ink.after[at * 4];
                const Uint8* last =
                    &finished[((static_cast<std::size_t>(ink.area.y) + y) * whole.w +
                               static_cast<std::size_t>(ink.area.x) + x) *
                              4];
                bool unchanged = true;
                for (int c = 0; c < 3; ++c)
                    unchanged = unchanged && std::abs(after[c] - last[c]) <= kSameChannel;
                if (!unchanged) continue;
                ++shown;
                float colour[3];
                for (int c = 0; c < 3; ++c)
                    colour[c] = std::clamp(
                        (static_cast<float>(after[c]) - (1 - coverage) * before[c]) / coverage,
                        0.0f, 255.0f);
                ratios.push_back(ContrastRatio(Luminance(colour[0], colour[1], colour[2]),
                                               Luminance(before[0], before[1], before[2])));
            }
        }
        if (inkPixels == 0) continue;
        text.visibleShare = static_cast<float>(shown) / static_cast<float>(inkPixels);
        if (!ratios.empty()) {
            auto tenth = ratios.begin() + static_cast<std::ptrdiff_t>(ratios.size() / 10);
            std::nth_element(ratios.begin(), tenth, ratios.end());
            text.contrast = *tenth;
        }
        const SDL_FRect bounds = ToViewport(Canvas::ReferenceToScreen(sources[ink.item].box));
        const float inkLeft = static_cast<float>(ink.area.x + left);
        const float inkRight = static_cast<float>(ink.area.x + right + 1);
        const float inkTop = static_cast<float>(ink.area.y + top);
        const float inkBottom = static_cast<float>(ink.area.y + bottom + 1);
        text.overflow = std::max({bounds.x - inkLeft, inkRight - (bounds.x + bounds.w),
                                  bounds.y - inkTop, inkBottom - (bounds.y + bounds.h)});
    }
    Invalidate();  // the window holds the last of these drawings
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
