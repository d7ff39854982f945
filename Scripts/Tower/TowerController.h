#pragma once

#include "engine/core/Component.h"
#include "engine/core/Signal.h"

// The player's tower. Only its loss signal exists yet, so the hook and its stats can listen to it;
// the rest of the class comes with the battle.
class TowerController : public engine::Component {
  public:
    // Raised when a hit leaves the player's tower at 0 health or less.
    static inline engine::Signal<> onGameLose;
};
