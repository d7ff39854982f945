#pragma once

#include <memory>
#include <string>

#include "Scripts/Upgrade Select/UpgradeType.h"
#include "engine/render/Sprite.h"

// One power-up: what its card does and how it looks.
class UpgradeSelectSO {
  public:
    UpgradeType upgradeType = UpgradeType::TowerHealth;
    engine::SpritePtr upgradeIcon;
    engine::SpritePtr upgradeBg;
    std::string upgradeName;
    std::string upgradeDescription;
    int amount = 0;  // passed with the signals that carry an amount
};

using UpgradeConfig = std::shared_ptr<const UpgradeSelectSO>;
