#pragma once

#include "Scripts/Hero/Hero.h"

// Hits every opponent whose collider lies within its range, once per collider.
class MeleeAreaHero : public Hero {
  protected:
    void PerformSingleTargetAttack(engine::GameObject&) override {}
    void PerformAreaAttack() override;
};
