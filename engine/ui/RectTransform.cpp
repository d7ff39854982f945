#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {

// The rect of `object`'s parent; the canvas rect at the top of the tree.
Rect RectOfParent(const GameObject& object) {
    const Transform* parent = object.transform().parent();
    return parent ? UiRectOf(parent->gameObject()) : Canvas::ReferenceRect();
}

}  // namespace

Rect UiRectOf(const GameObject& object) {
    if (object.GetComponent<Canvas>()) return Canvas::ReferenceRect();
    Rect parentRect = RectOfParent(object);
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
    // A canvas is placed in the canvas rect, whatever lies above it.
    if (gameObject().GetComponent<Canvas>()) return Canvas::ReferenceRect();
    return RectOfParent(gameObject());
}

Rect RectTransform::rect() const {
    Rect placed = ScreenRect();
    return {-pivot.x * placed.width, -pivot.y * placed.height, placed.width, placed.height};
}

}  // namespace engine
