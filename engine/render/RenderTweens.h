#pragma once

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

class SpriteRenderer;

// Tweens the renderer's colour (all four channels) to `end`; ends silently with its object.
Tween TweenColor(SpriteRenderer& renderer, Color end, float duration);

}  // namespace engine
