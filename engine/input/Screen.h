#pragma once

namespace engine {

// The size of the screen in pixels, reported by the backend (1080 x 1920 headless).
class Screen {
  public:
    static float width() { return width_; }
    static float height() { return height_; }
    static void SetSize(float width, float height) {
        width_ = width;
        height_ = height;
    }

  private:
    static inline float width_ = 1080;
    static inline float height_ = 1920;
};

}  // namespace engine
