#pragma once

#include <memory>

// A tower's configuration. For the player's tower maxHealth and baseUpgradeCost are the defaults
// of the saved "Tower_Health" and "Tower_UpgradeCost"; for the enemy tower maxHealth is its health.
class TowerSO {
  public:
    int maxHealth = 0;
    int baseUpgradeCost = 1;

    int GetCurrentHealth() const;
    int GetUpgradeCost() const;
    // The next level of the menu upgrade: the saved health + 100 and the price doubled (both held
    // at the int range), then the store is flushed.
    void UpgradeDamage() const;
};

using TowerConfig = std::shared_ptr<const TowerSO>;
