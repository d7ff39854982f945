#pragma once

#include <array>
#include <functional>

#include "engine/core/Signal.h"

namespace engine {
class Scene;
}

// The signals that pause and resume the battle's moving parts (units and the wave spawner): a
// throw's start pauses and its end resumes, the power-up panel's opening pauses and its closing
// resumes, and either tower's fall pauses for good: from then on nothing resumes the parts of that
// scene's battle (a throw ending, or the panel the fall closes, would otherwise set them walking
// behind the result panel), and a part that starts listening is paused at once. A battle set up
// again is a new scene, with none fallen. Held as a member, so a destroyed listener is never
// called.
class BattlePause {
  public:
    void Listen(engine::Scene& scene, const std::function<void()>& pause,
                const std::function<void()>& resume);
    // Whether a tower of the listener's battle has fallen.
    bool towerFallen() const { return towerFallen_ && *towerFallen_; }

  private:
    const bool* towerFallen_ = nullptr;  // the scene's, which outlives its listeners
    std::array<engine::Subscription, 6> subscriptions_;
};
