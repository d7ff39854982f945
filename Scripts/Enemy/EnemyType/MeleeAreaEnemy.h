#pragma once

#include <vector>

#include "Scripts/Enemy/Enemy.h"

namespace engine {
class Collider;
}

// Hits every opponent whose collider lies within its range, once per collider.
class MeleeAreaEnemy : public Enemy {
  protected:
    void PerformSingleTargetAttack(engine::GameObject&) override {}
    void PerformAreaAttack() override;

  private:
    std::vector<engine::Collider*> hits_;  // kept, so a warm attack allocates nothing
};
