#pragma once

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

class RectTransform;

// Moves rect's anchoredPosition to `end` over `duration` seconds of game time. The tween belongs
// to the rect's object and ends silently when it is destroyed.
Tween TweenAnchoredPosition(RectTransform& rect, Vec2 end, float duration);

}  // namespace engine
