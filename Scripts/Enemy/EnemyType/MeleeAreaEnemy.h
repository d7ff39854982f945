#pragma once

#include "Scripts/Enemy/Enemy.h"

// Hits every opponent whose collider lies within its range, once per collider.
class MeleeAreaEnemy : public Enemy {
  protected:
    void PerformSingleTargetAttack(engine::GameObject&) override {}
    void PerformAreaAttack() override;
};
