#include "engine/render/SpriteRenderer.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

DrawItem SpriteRenderer::DrawData() const {
    DrawItem item;
    item.sprite = sprite;
    item.color = color;
    item.sortingOrder = sortingOrder;

    const Transform& t = transform();
    Vec2 unitSize = sprite ? sprite->size * (1.0f / sprite->pixelsPerUnit) : Vec2{};
    Vec2 pivot = sprite ? sprite->pivot : Vec2{0.5f, 0.5f};
    // The pivot sits on the object's position; the centre is offset from it in sprite space, so
    // the offset turns and mirrors with the object.
    Vec3 pivotToCentre{(0.5f - pivot.x) * unitSize.x, (0.5f - pivot.y) * unitSize.y, 0};
    item.center = t.TransformPoint(pivotToCentre).xy();

    Vec3 scale = t.lossyScale();
    item.size = {unitSize.x * std::fabs(scale.x), unitSize.y * std::fabs(scale.y)};
    item.flipX = scale.x < 0;
    item.flipY = scale.y < 0;
    Vec3 xAxis = t.rotation().Rotate({1, 0, 0});
    item.rotation = std::atan2(xAxis.y, xAxis.x) * kRadToDeg;
    return item;
}

}  // namespace engine
