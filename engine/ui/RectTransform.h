#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class GameObject;

// Places a UI object inside the rect of its parent (the nearest ancestor with a RectTransform, or
// the canvas). Anchors are fractions of the parent rect; when anchorMin and anchorMax coincide
// the object has a fixed size (sizeDelta), otherwise it stretches between them and sizeDelta is
// added to the stretched size. anchoredPosition moves the pivot away from the anchor point the
// pivot would have between the anchors.
//
// UI placement is this component's job. The object's Transform position mirrors the pivot point
// in reference pixels (written by the UiSystem in the Input phase and when the draw list is
// collected), so writing a UI Transform's position has no lasting effect: move UI through
// anchoredPosition. The Transform's scale is honoured when drawing and hit testing (about the
// pivot); its rotation is not.
class RectTransform : public Component {
  public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};  // fraction of the own rect
    Vec2 anchoredPosition{};
    Vec2 sizeDelta{100, 100};

    // The size, as a rect whose origin is the pivot: {-pivot.x * width, -pivot.y * height,
    // width, height}.
    Rect rect() const;
    // In reference pixels, origin at the canvas's bottom-left, before any Transform scale.
    Rect ScreenRect() const;
    // The rect this one is placed in (the canvas rect at the top of the tree).
    Rect ParentRect() const;
    // Where this rect lies inside `parent` (both in the same units).
    Rect RectIn(Rect parent) const;
    // The pivot of `placed`, a rect computed by RectIn.
    Vec2 PivotPoint(Rect placed) const {
        return {placed.x + pivot.x * placed.width, placed.y + pivot.y * placed.height};
    }
};

// The reference-pixel rect `object` occupies: the canvas rect for a canvas, its RectTransform's
// otherwise; an object without a RectTransform fills its parent (the canvas rect at the top).
Rect UiRectOf(const GameObject& object);

}  // namespace engine
