#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

Rect UiRectOf(const GameObject& object) {
    if (object.GetComponent<Canvas>()) return Canvas::ReferenceRect();
    const Transform* parent = object.transform().parent();
    Rect parentRect = parent ? UiRectOf(parent->gameObject()) : Canvas::ReferenceRect();
    const auto* rectTransform = object.GetComponent<RectTransform>();
    return rectTransform ? rectTransform->RectIn(parentRect) : parentRect;
}

Rect RectTransform::RectIn(Rect parent) const {
    float left = parent.x + anchorMin.x * parent.width;
    float right = parent.x + anchorMax.x * parent.width;
    float bottom = parent.y + anchorMin.y * parent.height;
    float top = parent.y + anchorMax.y * parent.height;
    // The pivot sits at the same fraction of the anchor span as of the rect, so the corner is
    // the lower anchor moved by the anchored position and the pivot's share of sizeDelta.
    return {left + anchoredPosition.x - pivot.x * sizeDelta.x,
            bottom + anchoredPosition.y - pivot.y * sizeDelta.y, right - left + sizeDelta.x,
            top - bottom + sizeDelta.y};
}

Rect RectTransform::ScreenRect() const {
    return UiRectOf(gameObject());
}

Rect RectTransform::ParentRect() const {
    if (gameObject().GetComponent<Canvas>()) return Canvas::ReferenceRect();
    const Transform* parent = transform().parent();
    return parent ? UiRectOf(parent->gameObject()) : Canvas::ReferenceRect();
}

Rect RectTransform::rect() const {
    Rect placed = ScreenRect();
    return {-pivot.x * placed.width, -pivot.y * placed.height, placed.width, placed.height};
}

}  // namespace engine
