#include "engine/render/DrawList.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "engine/core/Scene.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

float CameraView::pixelsPerUnit() const {
    return halfHeight > 0 ? pixelRect.height / (2 * halfHeight) : 0;
}

float CameraView::halfWidth() const {
    return pixelRect.height > 0 ? halfHeight * pixelRect.width / pixelRect.height : 0;
}

Rect CameraView::worldRect() const {
    return {center.x - halfWidth(), center.y - halfHeight, 2 * halfWidth(), 2 * halfHeight};
}

Vec2 CameraView::WorldToScreen(Vec2 world) const {
    return pixelRect.Center() + (world - center) * pixelsPerUnit();
}

Vec2 CameraView::ScreenToWorld(Vec2 screen) const {
    // Written with units per pixel rather than a division by pixelsPerUnit, so an empty view
    // maps every point to its centre instead of to infinity.
    float unitsPerPixel = pixelRect.height > 0 ? 2 * halfHeight / pixelRect.height : 0;
    return center + (screen - pixelRect.Center()) * unitsPerPixel;
}

ScreenQuad ToScreenQuad(const DrawItem& item, const CameraView& view) {
    Vec2 centre = view.WorldToScreen(item.center);
    Vec2 size = item.size * view.pixelsPerUnit();
    float topDownY = view.screenHeight - centre.y;
    return {{centre.x - size.x / 2, topDownY - size.y / 2, size.x, size.y},
            -item.rotation,
            item.flipX,
            item.flipY};
}

namespace {

// The scene's switched-on sprite renderers and particle effects, in the order a walk over its
// objects (in creation order) and their components would meet them. One switched off leaves its
// place vacant, and takes it again when switched on: a pooled object that comes and goes moves
// no other entry. Vacant places are swept out once there is one for every two others, so
// collecting passes over few of them.
struct Drawables : SceneService {
    struct Entry {
        std::uint64_t object;   // the object's creation index
        std::size_t component;  // the component's place on its object
        SpriteRenderer* renderer;
        ParticleEffect* effect;
        bool vacant() const { return !renderer && !effect; }
        bool Holds(const Component& drawable) const {
            return renderer ? renderer == &drawable : effect == &drawable;
        }
        bool operator<(const Entry& other) const {
            return std::pair(object, component) < std::pair(other.object, other.component);
        }
        bool SamePlace(const Entry& other) const {
            return object == other.object && component == other.component;
        }
    };
    explicit Drawables(Scene&) {}
    std::vector<Entry> entries;
    std::size_t vacancies = 0;
};

Drawables::Entry EntryOf(const Component& drawable, SpriteRenderer* renderer = nullptr,
                         ParticleEffect* effect = nullptr) {
    const GameObject& object = drawable.gameObject();
    std::size_t position = 0;
    while (object.components()[position].get() != &drawable) ++position;
    return {object.creationIndex(), position, renderer, effect};
}

void Add(Scene& scene, const Drawables::Entry& entry) {
    auto& drawables = scene.Service<Drawables>();
    auto& entries = drawables.entries;
    auto at = std::lower_bound(entries.begin(), entries.end(), entry);
    if (at != entries.end() && at->SamePlace(entry) && at->vacant()) {
        *at = entry;
        --drawables.vacancies;
    } else {
        entries.insert(at, entry);
    }
}

// Sorts by sortingOrder, keeping the collected order among equals, in time linear in the items
// and without the buffer that std::stable_sort allocates: the keys are radix sorted a byte at a
// time from the lowest (a byte the same in every key, as the high ones of a scene's small orders
// are, costs no pass), then the items gathered in that order into a second list; the lists are
// kept from frame to frame.
void SortByOrder(std::vector<DrawItem>& items) {
    auto byOrder = [](const DrawItem& a, const DrawItem& b) {
        return a.sortingOrder < b.sortingOrder;
    };
    if (std::is_sorted(items.begin(), items.end(), byOrder)) return;
    // (sortingOrder with its sign bit flipped, so unsigned order is signed order; position)
    static std::vector<std::pair<std::uint32_t, std::size_t>> keys, spare;
    static std::vector<DrawItem> sorted;
    constexpr int kBytes = 4;
    std::array<std::array<std::size_t, 256>, kBytes> counts{};
    keys.clear();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto key = static_cast<std::uint32_t>(items[i].sortingOrder) ^ 0x80000000u;
        keys.emplace_back(key, i);
        for (int b = 0; b < kBytes; ++b) ++counts[b][(key >> (8 * b)) & 0xff];
    }
    spare.resize(keys.size());
    for (int b = 0; b < kBytes; ++b) {
        auto digit = [b](std::uint32_t key) { return (key >> (8 * b)) & 0xff; };
        std::array<std::size_t, 256>& next = counts[b];
        if (next[digit(keys.front().first)] == keys.size()) continue;
        std::size_t start = 0;
        for (std::size_t& count : next) start += std::exchange(count, start);
        for (const auto& key : keys) spare[next[digit(key.first)]++] = key;
        keys.swap(spare);
    }
    sorted.clear();
    for (const auto& key : keys) sorted.push_back(std::move(items[key.second]));
    items.swap(sorted);
    sorted.clear();  // holds no sprite between frames
}

}  // namespace

void AddDrawable(SpriteRenderer& renderer) {
    Add(renderer.scene(), EntryOf(renderer, &renderer));
}

void AddDrawable(ParticleEffect& effect) {
    Add(effect.scene(), EntryOf(effect, nullptr, &effect));
}

void RemoveDrawable(const Component& drawable) {
    auto* drawables = drawable.scene().FindService<Drawables>();
    if (!drawables) return;
    auto& entries = drawables->entries;
    Drawables::Entry key = EntryOf(drawable);
    auto at = std::lower_bound(entries.begin(), entries.end(), key);
    if (at == entries.end() || at->vacant() || !at->Holds(drawable)) return;
    at->renderer = nullptr;
    at->effect = nullptr;
    if (++drawables->vacancies * 3 > entries.size()) {
        std::erase_if(entries, [](const Drawables::Entry& e) { return e.vacant(); });
        drawables->vacancies = 0;
    }
}

void CollectSprites(Scene& scene, std::vector<DrawItem>& items) {
    items.clear();
    auto* drawables = scene.FindService<Drawables>();
    if (!drawables) return;
    for (const Drawables::Entry& entry : drawables->entries) {
        if (const SpriteRenderer* renderer = entry.renderer) {
            if (renderer->sprite) items.push_back(renderer->DrawData());
            continue;
        }
        if (!entry.effect) continue;  // a vacant place
        const ParticleEffect& effect = *entry.effect;
        for (const Particle& p : effect.particles())
            items.push_back({nullptr,
                             p.position,
                             {p.size, p.size},
                             0,
                             false,
                             false,
                             p.color,
                             effect.sortingOrder});
    }
    SortByOrder(items);
}

}  // namespace engine
