#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// The root of a UI tree. Everything under it is placed in reference pixels on a 1080 x 1920
// portrait area (origin bottom-left, y up). That area is scaled uniformly to fit the screen: the
// smaller of the two axis scales wins and the backend letterboxes the rest, centred.
// Canvases draw by sortingOrder (higher on top), then in creation order.
class Canvas : public Component {
  public:
    static constexpr float kReferenceWidth = 1080;
    static constexpr float kReferenceHeight = 1920;

    int sortingOrder = 0;

    // The rect of every canvas: 0, 0, 1080, 1920.
    static constexpr Rect ReferenceRect() { return {0, 0, kReferenceWidth, kReferenceHeight}; }
    // Screen pixels per reference pixel for the current engine::Screen size (1 while the screen
    // has no size).
    static float scaleFactor();
    static Vec2 ScreenToReference(Vec2 screenPixels);
    static Vec2 ReferenceToScreen(Vec2 referencePixels);
    static Rect ReferenceToScreen(Rect referenceRect);

  protected:
    void OnCreate() override;
};

}  // namespace engine
