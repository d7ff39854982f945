/*
 * Projects a world point through the main camera on each update and converts the resulting screen
 * pixels to reference pixels.
 */
#include "engine/ui/FollowWorld.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void FollowWorld::OnUpdate() {
    auto* rect = gameObject().GetComponent<RectTransform>();
    Camera* camera = Camera::Main(scene());
    if (!rect || !target || !camera) return;
    // Added before projection, so the offset is in world units.
    const Vec3 world = target->position() + Vec3{worldOffset.x, worldOffset.y, 0};
    rect->anchoredPosition = Canvas::ScreenToReference(camera->WorldToScreenPoint(world).xy());
}

}  // namespace engine
