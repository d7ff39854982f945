#pragma once

#include "engine/core/Component.h"
#include "engine/core/Signal.h"

// The enemy's tower. Only its win signal exists yet, so the hook and its stats can listen to it;
// the rest of the class comes with the battle.
class EnemyTowerController : public engine::Component {
  public:
    // Raised when a hit leaves the enemy tower at 0 health or less.
    static inline engine::Signal<> onGameWin;
};
