#pragma once

#include "engine/core/Component.h"
#include "engine/core/Signal.h"

// The power-up choice of the battle. Its signals exist so the units, the tower and the hook stats
// can listen to them; the panel and its cards come with the power-up choice itself.
class UpgradeSelectManager : public engine::Component {
  public:
    // The panel opened or closed: the battle stands still or goes on.
    static inline engine::Signal<> onPowerUpPanelOpened;
    static inline engine::Signal<> onPowerUpPanelClosed;
    // The tower-health card, with the health it adds for this battle.
    static inline engine::Signal<int> towerHealthItem;
    // The hook-length card: +10 m for free.
    static inline engine::Signal<> hookLenghtItem;
    // The hook-strength card: +1 capacity for free.
    static inline engine::Signal<> hookStranghtItem;
    // The token card, with the number of throw tokens it grants.
    static inline engine::Signal<int> tokenAddItem;
    // The hero cards, with the damage or health every living hero unit gains.
    static inline engine::Signal<int> heroDamageItem;
    static inline engine::Signal<int> heroHealthItem;
};
