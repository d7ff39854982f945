#pragma once

#include <vector>

#include "Scripts/Hero/Hero.h"

namespace engine {
class Collider;
}

// Hits every opponent whose collider lies within its range, once per collider.
class MeleeAreaHero : public Hero {
  protected:
    void PerformSingleTargetAttack(engine::GameObject&) override {}
    void PerformAreaAttack() override;

  private:
    std::vector<engine::Collider*> hits_;  // kept, so a warm attack allocates nothing
};
