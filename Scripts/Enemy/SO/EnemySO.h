#pragma once

#include <memory>
#include <string>

#include "engine/render/Sprite.h"

// One level of an enemy kind: each level adds 50 health and 5 damage to the base values.
class EnemySO {
  public:
    std::string enemyName;
    engine::SpritePtr enemyImage;
    int enemyLevel = 0;
    std::string attackType;
    bool isAreaOfEffect = false;  // true: the area attack runs, false: the single-target one
    int maxHealth = 0;
    int damage = 0;
    float range = 0;      // world units at which the enemy stops and attacks; the area's radius
    float moveSpeed = 0;  // world units per second
    float cooldown = 0;   // seconds of game time between attacks

    // maxHealth + enemyLevel x 50 and damage + enemyLevel x 5, held at the int range.
    int GetEnemyHealth() const;
    int GetEnemyDamage() const;
};

using EnemyConfig = std::shared_ptr<const EnemySO>;
