#pragma once

#include <memory>
#include <string>

#include "Scripts/Menu/CardType.h"
#include "engine/render/Sprite.h"

// A hero card of the menu's hero page. Its upgrades are bought with gold and saved under
// cardName + "_Damage", "_Health" and "_UpgradeCost"; the hero of the same name reads the first
// two in battle.
class MenuHeroCardSO {
  public:
    std::string name;      // shown on the card and in its details
    std::string cardName;  // the saved keys' prefix: the hero's heroName
    engine::SpritePtr heroIcon;
    CardType cardType = CardType::Cammon;
    int baseUpgradeCost = 10;
    float range = 0;
    int damage = 0;  // until an upgrade is saved
    int health = 0;  // until an upgrade is saved
    float cooldown = 0;
    float moveSpeed = 0;
    std::string specialStatName;
    float specialStat = 0;
    std::string cardDescription;

    static constexpr int kDamageStep = 5;
    static constexpr int kHealthStep = 50;

    int GetCurrentDamage() const;
    int GetCurrentHealth() const;
    int GetUpgradeCost() const;
    // 1 before any upgrade, one more for each: counted in damage steps above the base damage.
    int GetLevel() const;
    // Pays the upgrade price in gold and saves +5 damage, +50 health and the doubled price (held
    // at the largest int). A refused payment changes nothing. Whether it was bought.
    bool UpgradeHero() const;
};

using HeroCardConfig = std::shared_ptr<const MenuHeroCardSO>;
