#pragma once

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// The one walk over a UI tree that the UiSystem (routing, refreshing, drawing) and LayoutRebuild
// share, so they agree on which objects take part and in what order.

// Maps layout positions to drawn positions: the accumulated Transform scales of the ancestors,
// each about its own pivot.
struct UiPlacement {
    Vec2 scale{1, 1};
    Vec2 offset{};

    Vec2 Apply(Vec2 p) const { return {p.x * scale.x + offset.x, p.y * scale.y + offset.y}; }
    Rect Apply(Rect r) const {
        Vec2 a = Apply(Vec2{r.x, r.y}), b = Apply(Vec2{r.x + r.width, r.y + r.height});
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    }
    // This placement followed by a scale of `s` about the layout point `pivot`.
    UiPlacement ScaledAbout(Vec2 pivot, Vec2 s) const {
        return {{scale.x * s.x, scale.y * s.y},
                Apply(Vec2{pivot.x * (1 - s.x), pivot.y * (1 - s.y)})};
    }
};

struct UiNode {
    GameObject& object;
    RectTransform* rectTransform;
    Rect layout;  // its rect in reference pixels, what UiRectOf gives (before any scale)
    Rect drawRect;
    Vec2 drawnPivot;
    Vec2 scale;
};

// Visits `object` and its active descendants in draw order: parents before their children,
// earlier siblings before later ones. An inactive object is skipped with its subtree; a nested
// canvas is a tree of its own, drawn by its own sorting order, and is not entered. `parentRect` is
// the rect `object` is placed in; `isCanvas` says `object` is a canvas, which fills that rect.
// The visit may change what lies below the node it is given (a layout group arranging its
// children): the children's rects are computed after it returns.
// Where `object` lies when placed in `parentRect` under `parentPlacement`: its node, and in
// `layout` and `placement` what its children are placed in.
inline UiNode PlaceUiNode(GameObject& object, RectTransform* rectTransform, Rect parentRect,
                          const UiPlacement& parentPlacement, bool isCanvas, Rect& layout,
                          UiPlacement& placement) {
    layout = rectTransform && !isCanvas ? rectTransform->RectIn(parentRect) : parentRect;
    Vec2 pivot = rectTransform ? rectTransform->PivotPoint(layout) : layout.Center();
    placement = isCanvas ? parentPlacement
                         : parentPlacement.ScaledAbout(pivot, object.transform().localScale().xy());
    return UiNode{object,
                  rectTransform,
                  layout,
                  placement.Apply(layout),
                  parentPlacement.Apply(pivot),
                  placement.scale};
}

template <typename Visit>
void WalkUiTree(GameObject& object, Rect parentRect, const UiPlacement& parentPlacement,
                bool isCanvas, Visit& visit) {
    if (!object.activeSelf()) return;
    Rect layout;
    UiPlacement placement;
    visit(PlaceUiNode(object, object.GetComponent<RectTransform>(), parentRect, parentPlacement,
                      isCanvas, layout, placement));
    for (Transform* child : object.transform().children()) {
        if (child->gameObject().GetComponent<Canvas>()) continue;
        WalkUiTree(child->gameObject(), layout, placement, false, visit);
    }
}

// The walk over the whole tree of `canvas`, in reference pixels.
template <typename Visit>
void WalkCanvas(Canvas& canvas, Visit&& visit) {
    WalkUiTree(canvas.gameObject(), Canvas::ReferenceRect(), UiPlacement{}, true, visit);
}

}  // namespace engine
