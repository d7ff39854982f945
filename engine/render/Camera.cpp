#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Screen.h"

namespace engine {

Camera* Camera::Main(Scene& scene) {
    for (const auto& object : scene.objects()) {
        if (!object->CompareTag("MainCamera") || !object->activeInHierarchy()) continue;
        for (Camera* camera : object->GetComponents<Camera>())
            if (camera->enabled()) return camera;
    }
    return nullptr;
}

void Camera::setRect(Rect viewport) {
    float x = std::clamp(viewport.x, 0.0f, 1.0f);
    float y = std::clamp(viewport.y, 0.0f, 1.0f);
    rect_ = {x, y, std::clamp(viewport.width, 0.0f, 1.0f - x),
             std::clamp(viewport.height, 0.0f, 1.0f - y)};
}

Rect Camera::pixelRect() const {
    float w = Screen::width(), h = Screen::height();
    return {rect_.x * w, rect_.y * h, rect_.width * w, rect_.height * h};
}

int Camera::pixelWidth() const {
    return static_cast<int>(std::lround(pixelRect().width));
}

int Camera::pixelHeight() const {
    return static_cast<int>(std::lround(pixelRect().height));
}

CameraView Camera::view() const {
    return {transform().position().xy(), orthographicSize, pixelRect(), Screen::height()};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screenPixels) const {
    Vec2 world = view().ScreenToWorld(screenPixels.xy());
    return {world.x, world.y, transform().position().z + screenPixels.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    Vec2 screen = view().WorldToScreen(world.xy());
    return {screen.x, screen.y, world.z - transform().position().z};
}

}  // namespace engine
