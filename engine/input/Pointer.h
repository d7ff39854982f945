#pragma once

#include "engine/core/Math.h"

namespace engine {

// The primary pointer (first mouse button or first touch), fed by the backend or the automation
// runner before each frame. Screen pixels, origin bottom-left, y up.
class Pointer {
  public:
    static bool held() { return held_; }
    static Vec2 position() { return position_; }
    static void Set(bool held, Vec2 position) {
        held_ = held;
        position_ = position;
    }

  private:
    static inline bool held_ = false;
    static inline Vec2 position_{};
};

}  // namespace engine
