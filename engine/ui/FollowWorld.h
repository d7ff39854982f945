#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Transform;

// Keeps a UI object over a point of the world: every frame its RectTransform's anchoredPosition
// becomes where the main camera shows `target`'s position plus `worldOffset`, in reference pixels.
// Give the object anchors at the canvas's bottom-left corner. Without a target or a camera it
// stays where it is.
class FollowWorld : public Component {
  public:
    Ref<Transform> target;
    Vec2 worldOffset{};

  protected:
    void OnUpdate() override;
};

}  // namespace engine
