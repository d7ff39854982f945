#pragma once

#include "Scripts/Tower/Tower.h"
#include "engine/core/Signal.h"

// The player's tower: the enemies' target. Its health is saved and raised from the menu with gold;
// for one battle it can be raised with throw tokens and by a power-up. Its fall loses the battle.
class TowerController : public Tower {
  public:
    engine::Ref<engine::Text> menuHealthText;    // the menu upgrade's label
    engine::Ref<engine::Text> upgradePriceText;  // the menu upgrade's price

    // Raised by the hit that leaves the tower at 0 health or less, if the battle was under way.
    static inline engine::Signal<> onGameLose;
    // Raised by every paid menu upgrade.
    static inline engine::Signal<> onTowerUpgrade;

    // Takes the saved health again and refreshes the bar and the labels.
    void ResetTower();
    // +100 health for this battle, for throw tokens.
    void TowerUpgrade();
    // +100 saved health and +1 m of hook, for gold.
    void TowerMenuUpgrade();
    void TowerHealthUpgradeItem(int healthAmount);

  protected:
    void OnCreate() override;
    void OnStart() override { ResetTower(); }
    BattleResult FallResult() const override { return BattleResult::Lost; }
    void Fall() override { onGameLose.Raise(); }

  private:
    engine::Subscription healthItem_;
};
