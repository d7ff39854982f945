#pragma once

namespace engine {
class Transform;
}

// Operations on scene transforms that the game's list screens share.
class TransformExtensions {
  public:
    TransformExtensions() = delete;

    // Detaches and destroys every child of `transform`. The children leave the container at once,
    // so it is empty when this returns, although their destruction waits for the end of the frame.
    static void Clear(engine::Transform& transform);
};
