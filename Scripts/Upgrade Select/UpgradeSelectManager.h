#pragma once

#include "engine/core/Component.h"
#include "engine/core/Signal.h"

// The power-up choice of the battle. Only the hook cards' signals exist yet, so the hook stats can
// listen to them; the rest of the class comes with the battle.
class UpgradeSelectManager : public engine::Component {
  public:
    // The hook-length card: +10 m for free.
    static inline engine::Signal<> hookLenghtItem;
    // The hook-strength card: +1 capacity for free.
    static inline engine::Signal<> hookStranghtItem;
    // The token card, with the number of throw tokens it grants.
    static inline engine::Signal<int> tokenAddItem;
};
