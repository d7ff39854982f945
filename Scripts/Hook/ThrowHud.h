#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"

namespace engine {
class RectTransform;
}  // namespace engine

// Clears the water for a throw: the controls over it slide off the screen's nearer edge (up for
// those anchored in its upper half, down for the others) as the hook goes out, and back to where
// they stood when it is back, so nothing covers the tokens the player steers through.
class ThrowHud : public engine::Component {
  public:
    std::vector<engine::Ref<engine::RectTransform>> overWater;  // editor
    float slideDistance = 800;  // reference pixels, enough to leave the screen
    float slideSeconds = 0.25f;

  protected:
    void OnCreate() override;
    void OnStart() override;

  private:
    void Slide(bool away);

    std::vector<engine::Vec2> restPositions_;  // of overWater, taken at the first frame
    engine::Subscription throwStarting_;
    engine::Subscription throwEnding_;
};
