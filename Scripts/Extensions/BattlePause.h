#pragma once

#include <array>
#include <functional>

#include "engine/core/Signal.h"

// The signals that pause and resume the battle's moving parts (units and the wave spawner): a
// throw's start pauses and its end resumes, the power-up panel's opening pauses and its closing
// resumes, and either tower's fall pauses. Held as a member, so a destroyed listener is never
// called.
class BattlePause {
  public:
    void Listen(const std::function<void()>& pause, const std::function<void()>& resume);

  private:
    std::array<engine::Subscription, 6> subscriptions_;
};
