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
    // A rotation that turns the picture over (half round the vertical axis) shows as a mirror
    // image: its x and y axes, seen from the camera, then make a left-handed pair.
    Vec3 xAxis = t.rotation().Rotate({1, 0, 0});
    Vec3 yAxis = t.rotation().Rotate({0, 1, 0});
    if (xAxis.x * yAxis.y - xAxis.y * yAxis.x < 0) {
        item.flipX = !item.flipX;
        xAxis = xAxis * -1;
    }
    item.rotation = std::atan2(xAxis.y, xAxis.x) * kRadToDeg;
    return item;
}

}  // namespace engine
