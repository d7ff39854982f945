/*
 * Declares an enemy that strikes one target and ignores area attacks.
 */
#pragma once

#include "Scripts/Enemy/Enemy.h"

// Hits its target directly.
class MeleeEnemy : public Enemy {
  protected:
    void PerformSingleTargetAttack(engine::GameObject& target) override;
    void PerformAreaAttack() override {}
};
