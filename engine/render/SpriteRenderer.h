#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/Sprite.h"

namespace engine {

// Draws a sprite at its object's pivot point, tinted by `color`. The object's world scale sizes
// it, its z rotation turns it, and a negative x (or y) scale mirrors it.
class SpriteRenderer : public Component {
  public:
    SpritePtr sprite;
    Color color = Color::White();
    int sortingOrder = 0;  // higher draws later, on top

    // Where and how the sprite lands in the world this frame.
    DrawItem DrawData() const;

  protected:
    void OnEnable() override { AddDrawable(*this); }
    void OnDisable() override { RemoveDrawable(*this); }
};

}  // namespace engine
