#pragma once

#include <memory>
#include <string>

#include "engine/render/Sprite.h"

// A hero kind's configuration. Its damage and health are the defaults of the values the hero-card
// upgrade saves under heroName + "_Damage" and heroName + "_Health".
class HeroSO {
  public:
    virtual ~HeroSO() = default;

    std::string heroName;
    engine::SpritePtr heroImage;
    std::string attackType;
    bool isAreaOfEffect = false;  // true: the area attack runs, false: the single-target one
    int maxHealth = 0;
    int damage = 0;
    float range = 0;      // world units at which the hero stops and attacks; the area's radius
    float moveSpeed = 0;  // world units per second
    float cooldown = 0;   // seconds of game time between attacks

    // The saved damage and health, read from the store on every call.
    int GetCurrentDamage() const;
    int GetCurrentHealth() const;
};

using HeroConfig = std::shared_ptr<const HeroSO>;
