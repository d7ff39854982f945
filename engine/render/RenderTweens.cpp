#include "engine/render/RenderTweens.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

Tween TweenColor(SpriteRenderer& renderer, Color end, float duration) {
    // The tween belongs to the renderer's object, so it never outlives the renderer.
    SpriteRenderer* target = &renderer;
    return TweenValue<Color>(
        renderer.gameObject(), [target] { return target->color; },
        [target](Color c) { target->color = c; }, end, duration);
}

}  // namespace engine
