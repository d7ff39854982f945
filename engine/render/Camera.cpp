/*
 * Keeps a per-scene list of cameras, picks the main one from it, and converts between screen
 * pixels and world positions. Each camera inserts itself into the list when created, and destroyed
 * ones are dropped lazily, just before the list is searched. Both conversions go through a view
 * built from the camera's current position, size and viewport.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/input/Screen.h"

namespace engine {

namespace {

// The cameras of a scene that have been created, in object creation order and then in component
// order; a camera reads null once its object is gone.
struct CameraRegistry : SceneService {
    explicit CameraRegistry(Scene&) {}
    std::vector<Ref<Camera>> cameras;

    // Must run before anything dereferences the entries: both the sorted insert and the search for
    // the main camera use them without a null check.
    void DropDestroyed() {
        std::erase_if(cameras, [](const Ref<Camera>& c) { return !c; });
    }
};

// Where a camera stands in the order Main looks at them.
std::pair<std::uint64_t, std::size_t> OrderOf(const Camera& camera) {
    // The loop has no end check, so the camera must already be among its object's components.
    const auto& components = camera.gameObject().components();
    std::size_t position = 0;
    while (components[position].get() != &camera) ++position;
    return {camera.gameObject().creationIndex(), position};
}

}  // namespace

void Camera::OnCreate() {
    auto& registry = scene().Service<CameraRegistry>();
    registry.DropDestroyed();
    auto& cameras = registry.cameras;
    // Inserting in sorted place keeps the order by object even when a camera is added late: one
    // added to object 3 after object 7 got its own still goes first.
    auto later = std::upper_bound(
        cameras.begin(), cameras.end(), OrderOf(*this),
        [](const auto& order, const Ref<Camera>& c) { return order < OrderOf(*c); });
    cameras.insert(later, Ref<Camera>(*this));
}

Camera* Camera::Main(Scene& scene) {
    auto* registry = scene.FindService<CameraRegistry>();
    // No service means that no camera has been created in this scene yet.
    if (!registry) return nullptr;
    registry->DropDestroyed();
    for (const Ref<Camera>& ref : registry->cameras) {
        Camera* camera = ref.get();
        GameObject& object = camera->gameObject();
        if (object.CompareTag("MainCamera") && object.activeInHierarchy() && camera->enabled())
            return camera;
    }
    return nullptr;
}

// The corner is clamped first, then the size to what is left: x 0.75 with width 0.5 gives width
// 0.25. A negative x moves to 0 without narrowing the width.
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
    // Rounds to the nearest pixel, halves upwards: half of a 1365 pixel wide screen is 682.5 and
    // gives 683.
    return static_cast<int>(std::lround(pixelRect().width));
}

int Camera::pixelHeight() const {
    return static_cast<int>(std::lround(pixelRect().height));
}

CameraView Camera::view() const {
    return {transform().position().xy(), orthographicSize, pixelRect(), Screen::height()};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screenPixels) const {
    // With size 5 and a full 1920 by 1080 viewport a unit is 108 pixels, so pixel (1068, 540) lies
    // one unit right of the camera.
    Vec2 world = view().ScreenToWorld(screenPixels.xy());
    return {world.x, world.y, transform().position().z + screenPixels.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    Vec2 screen = view().WorldToScreen(world.xy());
    return {screen.x, screen.y, world.z - transform().position().z};
}

}  // namespace engine
