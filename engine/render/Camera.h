#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace engine {

class Scene;

// An orthographic camera looking down the z axis at its object's x and y (its rotation is not
// used). Screen coordinates are pixels of engine::Screen, origin bottom-left, y up.
class Camera : public Component {
  public:
    float orthographicSize = 5;  // half the view's height, in world units
    Color backgroundColor = Color::Black();

    // The first active object tagged "MainCamera" that has an enabled Camera; null when none.
    // Cameras count from their creation step on. Looks only at the scene's cameras.
    static Camera* Main(Scene& scene);

    // The viewport as fractions of the screen, default (0, 0, 1, 1); clamped to the screen.
    Rect rect() const { return rect_; }
    void setRect(Rect viewport);
    // The viewport in screen pixels.
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;

    // z: a screen point's z is the distance in front of the camera, so the world z is the
    // camera's z plus it (and back again).
    Vec3 ScreenToWorldPoint(Vec3 screenPixels) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;

    // The mapping for this frame, for backends drawing many items.
    CameraView view() const;

  protected:
    void OnCreate() final;

  private:
    Rect rect_{0, 0, 1, 1};
};

}  // namespace engine
