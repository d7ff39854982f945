#include "engine/render/DrawList.h"

#include <algorithm>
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

// Sorts by sortingOrder, keeping the collected order among equals, without the buffer that
// std::stable_sort allocates: the keys are sorted, then the items moved into place cycle by cycle.
void SortByOrder(std::vector<DrawItem>& items) {
    static std::vector<std::pair<int, std::size_t>> keys;  // (sortingOrder, collected position)
    keys.clear();
    for (std::size_t i = 0; i < items.size(); ++i) keys.emplace_back(items[i].sortingOrder, i);
    std::sort(keys.begin(), keys.end());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i].second == i) continue;
        DrawItem held = std::move(items[i]);
        for (std::size_t at = i;;) {
            std::size_t from = keys[at].second;
            keys[at].second = at;  // placed
            if (from == i) {
                items[at] = std::move(held);
                break;
            }
            items[at] = std::move(items[from]);
            at = from;
        }
    }
}

}  // namespace

void CollectSprites(Scene& scene, std::vector<DrawItem>& items) {
    items.clear();
    for (const auto& object : scene.objects()) {
        if (!object->activeInHierarchy()) continue;
        for (const auto& component : object->components()) {
            if (!component->enabled()) continue;
            if (auto* renderer = dynamic_cast<SpriteRenderer*>(component.get())) {
                if (renderer->sprite) items.push_back(renderer->DrawData());
            } else if (auto* effect = dynamic_cast<ParticleEffect*>(component.get())) {
                for (const Particle& p : effect->particles())
                    items.push_back({nullptr,
                                     p.position,
                                     {p.size, p.size},
                                     0,
                                     false,
                                     false,
                                     p.color,
                                     effect->sortingOrder});
            }
        }
    }
    SortByOrder(items);
}

}  // namespace engine
