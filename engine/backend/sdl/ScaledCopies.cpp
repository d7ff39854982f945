#include "engine/backend/sdl/ScaledCopies.h"

#include "engine/backend/sdl/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>

namespace engine {

namespace {

constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180;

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

// A 32-bit pixel's four channels spread into the low bytes of four 16-bit lanes, so a blend of
// pixels by weights that add up to 256 works on all four at once without carrying over.
std::uint64_t Spread(Uint32 pixel) {
    return (std::uint64_t{pixel & 0xff00ff00u} << 24) | (pixel & 0x00ff00ffu);
}

Uint32 Gather(std::uint64_t lanes) {
    return static_cast<Uint32>((lanes & 0x00ff00ffu) | ((lanes >> 24) & 0xff00ff00u));
}

// `a` and `b` mixed with `b`'s share out of 256, rounded.
std::uint64_t Mix(std::uint64_t a, std::uint64_t b, std::uint64_t share) {
    constexpr std::uint64_t kLow = 0x00ff00ff00ff00ffull, kHalf = 0x0080008000800080ull;
    return ((a * (256 - share) + b * share + kHalf) >> 8) & kLow;
}

// The top-left `width` x `height` pixels of `upright` turned by `angle` degrees clockwise about
// their middle into the top-left TurnedSize pixels of `into`, sampled linearly; see-through
// where the part does not reach.
void Turn(const SDL_Surface& upright, int width, int height, double angle, SDL_Surface& into) {
    const SDL_Point box = ScaledCopies::TurnedSize(width, height, angle);
    const double radians = angle * kRadiansPerDegree;
    const float c = static_cast<float>(std::cos(radians)),
                s = static_cast<float>(std::sin(radians));
    auto pixel = [&](int x, int y) {
        return Spread(*reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(upright.pixels) +
                                                       y * upright.pitch + x * 4));
    };
    const float right = static_cast<float>(width) - 0.5f,
                bottom = static_cast<float>(height) - 0.5f;
    for (int y = 0; y < box.y; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(into.pixels) + y * into.pitch);
        const float dy = static_cast<float>(y) + 0.5f - static_cast<float>(box.y) / 2;
        for (int x = 0; x < box.x; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - static_cast<float>(box.x) / 2;
            // Where this pixel's centre lies on the upright part, in pixel centres.
            const float u = dx * c + dy * s + static_cast<float>(width) / 2 - 0.5f;
            const float v = -dx * s + dy * c + static_cast<float>(height) / 2 - 0.5f;
            if (u < -0.5f || v < -0.5f || u >= right || v >= bottom) {
                row[x] = 0;
                continue;
            }
            const float left = std::floor(u), top = std::floor(v);
            const auto shareX = static_cast<std::uint64_t>((u - left) * 256 + 0.5f);
            const auto shareY = static_cast<std::uint64_t>((v - top) * 256 + 0.5f);
            const int x0 = std::max(static_cast<int>(left), 0),
                      y0 = std::max(static_cast<int>(top), 0);
            const int x1 = std::min(x0 + 1, width - 1), y1 = std::min(y0 + 1, height - 1);
            row[x] = Gather(Mix(Mix(pixel(x0, y0), pixel(x1, y0), shareX),
                                Mix(pixel(x0, y1), pixel(x1, y1), shareX), shareY));
        }
    }
}

// Multiplies the top-left `width` x `height` pixels of a 32-bit surface by `tint`, channel by
// channel, as the renderer multiplies a texture by its colour and alpha modulation.
void Multiply(SDL_Surface& surface, int width, int height, SDL_Color tint) {
    const SDL_PixelFormat& format = *surface.format;
    const int shifts[4] = {format.Rshift, format.Gshift, format.Bshift, format.Ashift};
    const Uint32 factors[4] = {tint.r, tint.g, tint.b, format.Amask ? tint.a : 255u};
    for (int y = 0; y < height; ++y) {
        auto* row =
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface.pixels) + y * surface.pitch);
        for (int x = 0; x < width; ++x) {
            Uint32 pixel = 0;
            for (int channel = 0; channel < 4; ++channel)
                pixel |= ((row[x] >> shifts[channel] & 0xff) * factors[channel] / 255)
                         << shifts[channel];
            row[x] = pixel;
        }
    }
}

Uint32 Packed(SDL_Color color) {
    return Uint32(color.r) << 24 | Uint32(color.g) << 16 | Uint32(color.b) << 8 | color.a;
}

SDL_Color Unpacked(Uint32 packed) {
    return {Uint8(packed >> 24), Uint8(packed >> 16), Uint8(packed >> 8), Uint8(packed)};
}

}  // namespace

bool ScaledCopies::Key::tinted() const {
    return tint != Packed(kUntinted);
}

bool ScaledCopies::Key::operator==(const Key& other) const {
    return texture == other.texture && SameRect(source, other.source) && width == other.width &&
           height == other.height && flip == other.flip && tint == other.tint &&
           turned == other.turned && angle == other.angle;
}

std::size_t ScaledCopies::KeyHash::operator()(const Key& key) const {
    std::size_t hash = std::hash<const void*>{}(key.texture);
    for (int part :
         {key.source.x, key.source.y, key.source.w, key.source.h, key.width, key.height,
          static_cast<int>(key.flip), static_cast<int>(key.tint), static_cast<int>(key.turned)})
        hash = hash * 1000003u ^ static_cast<std::size_t>(part);
    return hash * 1000003u ^ std::hash<double>{}(key.angle);
}

ScaledCopies::~ScaledCopies() {
    for (auto& [key, copy] : copies_) Free(copy);
    for (auto& spare : spares_) Free(spare.mapped());
}

void ScaledCopies::Free(const Copy& copy) {
    SDL_FreeSurface(copy.view);
    SDL_FreeSurface(copy.upright);
    if (copy.texture) SDL_DestroyTexture(copy.texture);
}

SDL_Point ScaledCopies::TurnedSize(int width, int height, double angle) {
    const double radians = angle * kRadiansPerDegree;
    const double c = std::abs(std::cos(radians)), s = std::abs(std::sin(radians));
    // Less a hair, so a box turned a whole quarter is not a pixel wider for rounding; grown to
    // the part's parity, so the box centres on the part at whole pixels.
    auto side = [](double exact, int upright) {
        int size = static_cast<int>(std::ceil(exact - 1e-6));
        return size + std::abs(size - upright) % 2;
    };
    return {side(width * c + height * s, width), side(width * s + height * c, height)};
}

SDL_Texture* ScaledCopies::Get(SDL_Texture* texture, SDL_Surface* pixels, const SDL_Rect& source,
                               int width, int height, SDL_RendererFlip flip, SDL_Color tint,
                               double angle, SDL_Rect* inked, std::uint64_t* version) {
    const Copy* copy = Find(texture, pixels, source, width, height, flip, tint, angle);
    if (!copy) return nullptr;
    if (inked) *inked = copy->inked;
    if (version) *version = copy->version;
    return copy->texture;
}

const ScaledCopies::Copy* ScaledCopies::Find(SDL_Texture* texture, SDL_Surface* pixels,
                                             const SDL_Rect& source, int width, int height,
                                             SDL_RendererFlip flip, SDL_Color tint, double angle) {
    if (!pixels) return nullptr;
    const bool turned = angle != 0;
    // The corners a turned part leaves must be see-through.
    if (turned && pixels->format->Amask == 0) return nullptr;
    Key key{texture, source, width, height, flip, Packed(tint), turned, angle};
    if (auto found = copies_.find(key); found != copies_.end()) {
        Copy& copy = found->second;
        copy.lastUsed = frame_;
        return &copy;
    }

    // A new size or angle of a part drawn last frame at another: fill that copy again, under the
    // new key (the map's node moves over, so nothing is allocated).
    if (auto unused = Unused(key); unused != copies_.end()) {
        Copy& copy = unused->second;
        if (copy.capacityWidth < width || copy.capacityHeight < height) {
            Copy bigger = MakeCopy(texture, pixels, std::max(copy.capacityWidth, WithRoom(width)),
                                   std::max(copy.capacityHeight, WithRoom(height)), key);
            if (!bigger.texture) return nullptr;
            Free(copy);
            copy = bigger;
        }
        return Refill(copies_.extract(unused), pixels, key, angle);
    }
    if (auto spare = TakeSpare(texture, pixels, key))
        return Refill(std::move(spare), pixels, key, angle);

    Copy made = MakeCopy(texture, pixels, width, height, key);
    if (!made.texture || !Fill(pixels, key, made, angle)) {
        Free(made);
        return nullptr;
    }
    made.lastUsed = frame_;
    return &copies_.emplace(key, made).first->second;
}

const ScaledCopies::Copy* ScaledCopies::Refill(Map::node_type node, SDL_Surface* pixels,
                                               const Key& key, double angle) {
    // Only turned anew, its upright part is the one it holds.
    const Key& held = node.key();
    const bool turnOnly = key.turned && held.turned && held.texture == key.texture &&
                          SameRect(held.source, key.source) && held.width == key.width &&
                          held.height == key.height && held.flip == key.flip &&
                          held.tint == key.tint;
    node.key() = key;
    Copy& copy = node.mapped();
    copy.lastUsed = frame_;
    bool filled = turnOnly ? TurnInto(copy, key, angle) : Fill(pixels, key, copy, angle);
    const Copy* kept = &copies_.insert(std::move(node)).position->second;
    return filled ? kept : nullptr;
}

ScaledCopies::Map::iterator ScaledCopies::Unused(const Key& key) {
    return std::find_if(copies_.begin(), copies_.end(), [&](const auto& item) {
        return item.first.texture == key.texture && SameRect(item.first.source, key.source) &&
               item.first.flip == key.flip && item.first.turned == key.turned &&
               item.second.lastUsed != frame_;
    });
}

ScaledCopies::Kind ScaledCopies::KindOf(SDL_Texture* texture, SDL_Surface* pixels, bool turned) {
    // A turned copy has see-through corners whatever the part's pixels: it has their alpha, and
    // blends.
    if (turned) return {pixels->format->format, SDL_BLENDMODE_BLEND};
    Kind kind;
    SDL_QueryTexture(texture, &kind.format, nullptr, nullptr, nullptr);
    SDL_GetTextureBlendMode(texture, &kind.blend);
    return kind;
}

ScaledCopies::Map::node_type ScaledCopies::TakeSpare(SDL_Texture* texture, SDL_Surface* pixels,
                                                     const Key& key) {
    const auto [format, blend] = KindOf(texture, pixels, key.turned);
    for (auto spare = spares_.begin(); spare != spares_.end(); ++spare) {
        const Copy& copy = spare->mapped();
        Uint32 spareFormat = 0;
        SDL_BlendMode spareBlend = SDL_BLENDMODE_NONE;
        SDL_QueryTexture(copy.texture, &spareFormat, nullptr, nullptr, nullptr);
        SDL_GetTextureBlendMode(copy.texture, &spareBlend);
        if (spare->key().turned != key.turned || spareFormat != format || spareBlend != blend ||
            copy.capacityWidth < key.width || copy.capacityHeight < key.height)
            continue;
        Map::node_type taken = std::move(*spare);
        spares_.erase(spare);  // keeps the others oldest first
        return taken;
    }
    return {};
}

ScaledCopies::Copy ScaledCopies::MakeCopy(SDL_Texture* texture, SDL_Surface* pixels, int width,
                                          int height, const Key& key) {
    const auto [format, blend] = KindOf(texture, pixels, key.turned);
    Copy copy;
    copy.capacityWidth = width;
    copy.capacityHeight = height;
    if (key.turned) {
        // Turned, the part fits in a square as wide as its diagonal.
        copy.upright = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, pixels->format->format);
        if (!copy.upright) return copy;
        width = height = static_cast<int>(std::ceil(std::hypot(width, height))) + 2;
    }
    copy.texture = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (copy.texture) SDL_SetTextureBlendMode(copy.texture, blend);
    return copy;
}

SDL_Surface* ScaledCopies::Lock(Copy& copy, Uint32 format) {
    void* memory = nullptr;
    int pitch = 0, width = 0, height = 0;
    SDL_QueryTexture(copy.texture, nullptr, nullptr, &width, &height);
    if (SDL_LockTexture(copy.texture, nullptr, &memory, &pitch) != 0) return nullptr;
    if (!copy.view || copy.view->pixels != memory || copy.view->pitch != pitch) {
        SDL_FreeSurface(copy.view);
        copy.view = SDL_CreateRGBSurfaceWithFormatFrom(memory, width, height, 32, pitch, format);
    }
    if (!copy.view) SDL_UnlockTexture(copy.texture);
    return copy.view;
}

bool ScaledCopies::Fill(SDL_Surface* pixels, const Key& key, Copy& copy, double angle) {
    if (key.turned)
        return Scale(pixels, key.source, *copy.upright, key.width, key.height, key.flip) &&
               TurnInto(copy, key, angle);
    SDL_Surface* view = Lock(copy, pixels->format->format);
    if (!view) return false;
    bool scaled = Scale(pixels, key.source, *view, key.width, key.height, key.flip);
    if (scaled && key.tinted()) Multiply(*view, key.width, key.height, Unpacked(key.tint));
    copy.inked = InkedArea(*view, key.width, key.height);
    copy.version = ++fills_;
    SDL_UnlockTexture(copy.texture);
    return scaled;
}

bool ScaledCopies::TurnInto(Copy& copy, const Key& key, double angle) {
    SDL_Surface* view = Lock(copy, copy.upright->format->format);
    if (!view) return false;
    Turn(*copy.upright, key.width, key.height, angle, *view);
    const SDL_Point box = TurnedSize(key.width, key.height, angle);
    if (key.tinted()) Multiply(*view, box.x, box.y, Unpacked(key.tint));
    copy.inked = InkedArea(*view, box.x, box.y);
    copy.version = ++fills_;
    SDL_UnlockTexture(copy.texture);
    return true;
}

bool ScaledCopies::Scale(SDL_Surface* pixels, const SDL_Rect& source, SDL_Surface& into, int width,
                         int height, SDL_RendererFlip flip) {
    if (width == source.w && height == source.h) {
        // Only mirrored: the pixels as they are.
        for (int y = 0; y < height; ++y)
            std::memcpy(static_cast<Uint8*>(into.pixels) + y * into.pitch,
                        static_cast<const Uint8*>(pixels->pixels) + (source.y + y) * pixels->pitch +
                            source.x * 4,
                        static_cast<std::size_t>(width) * 4);
    } else {
        SDL_Rect from = source;
        SDL_Rect area{0, 0, width, height};
        if (SDL_SoftStretchLinear(pixels, &from, &into, &area) != 0) return false;
    }
    Mirror(into, width, height, flip);
    return true;
}

void ScaledCopies::EndFrame() {
    ++frame_;
    for (auto item = copies_.begin(); item != copies_.end();) {
        if (frame_ - item->second.lastUsed <= kKeepFrames) {
            ++item;
            continue;
        }
        Map::node_type node = copies_.extract(item++);
        const Copy& copy = node.mapped();
        if (copy.capacityWidth * copy.capacityHeight > kMaxSparePixels) {
            Free(copy);
            continue;
        }
        // The oldest spare makes room: spares of shapes nothing asks for do not stay for good.
        if (spares_.size() == kMaxSpares) {
            Free(spares_.front().mapped());
            spares_.erase(spares_.begin());
        }
        spares_.push_back(std::move(node));
    }
}

}  // namespace engine
