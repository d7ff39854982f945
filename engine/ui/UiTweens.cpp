#include "engine/ui/UiTweens.h"

#include "engine/ui/RectTransform.h"

namespace engine {

Tween TweenAnchoredPosition(RectTransform& rect, Vec2 end, float duration) {
    RectTransform* target = &rect;  // lives as long as the tween: both end with the object
    return TweenValue<Vec2>(
        rect.gameObject(), [target] { return target->anchoredPosition; },
        [target](Vec2 position) { target->anchoredPosition = position; }, end, duration);
}

}  // namespace engine
