#pragma once

#include "Scripts/Tower/Tower.h"
#include "engine/core/Signal.h"

// The enemy's tower: the heroes' target. Its health comes from the arena's tower configuration
// (TowerInfoUpdate). Its fall wins the battle and moves the saved arena index on.
class EnemyTowerController : public Tower {
  public:
    // Raised by the hit that leaves the enemy tower at 0 health or less, if the battle was under
    // way; "WaveIndex" grows by one right after its delivery.
    static inline engine::Signal<> onGameWin;

    // Health, bar and label from towerSO (set by the wave spawner when a battle starts).
    void TowerInfoUpdate();
    void ResetTower();

  protected:
    void OnStart() override { TakeParts(); }
    BattleResult FallResult() const override { return BattleResult::Won; }
    void Fall() override;
    // Before the battle has set it up the tower has no health to lose: a hit then would win at
    // once.
    bool CanTakeDamage() const override { return configured_; }

  private:
    bool configured_ = false;
};
