#pragma once

#include <array>
#include <functional>

#include "engine/core/Signal.h"

class BattleState;
namespace engine {
class Scene;
}

// The signals that pause and resume the battle's moving parts (units and the wave spawner): a
// throw's start, the power-up panel's opening and either tower's fall pause; a throw's end and
// the panel's closing resume, unless the battle still stands still for another reason
// (BattleState::holdsStill): a throw ending under an open panel, the panel closing while the hook
// is out, or any resume once the battle is over. Held as a member, so a destroyed listener is
// never called.
class BattlePause {
  public:
    BattlePause() = default;
    // Its subscriptions call back into it where it stands.
    BattlePause(const BattlePause&) = delete;
    BattlePause& operator=(const BattlePause&) = delete;

    // Starts listening; a part that starts while the battle stands still should take holdsStill().
    void Listen(engine::Scene& scene, const std::function<void()>& pause,
                const std::function<void()>& resume);
    // Stops listening (a unit waiting in its pool hears nothing).
    void Stop();
    // Whether the listener's battle stands still now.
    bool holdsStill() const;

  private:
    const BattleState* state_ = nullptr;  // the scene's, which outlives its listeners
    // Kept here, so a unit taken from a pool listens again without copying them into new
    // listeners.
    std::function<void()> pause_, resume_;
    std::array<engine::Subscription, 6> subscriptions_;
};
