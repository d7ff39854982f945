#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace engine {

constexpr Color MultiplyColors(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Something the UI draws in its RectTransform's rect. A raycast target takes pointer presses and
// blocks what lies behind it, even when fully transparent.
class Graphic : public Component {
  public:
    Color color = Color::White();
    bool raycastTarget;

    // The state tint a Selectable puts on top of color (white when none does).
    Color tint() const { return tint_; }
    // What the backend draws: color times tint.
    Color drawColor() const { return MultiplyColors(color, tint_); }

  protected:
    explicit Graphic(bool raycastTargetByDefault) : raycastTarget(raycastTargetByDefault) {}

  private:
    friend class Selectable;
    Color tint_ = Color::White();
};

// A sprite (or, without one, a plain rectangle of its colour) stretched over the rect.
class Image : public Graphic {
  public:
    Image() : Graphic(true) {}

    SpritePtr sprite;
    // Fraction drawn from the left edge, for bars that fill horizontally; 1 draws it whole. The
    // whole rect takes raycasts either way.
    float fillAmount = 1;
};

}  // namespace engine
