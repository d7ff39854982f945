/*
 * Fills Hero's single-target attack step with a direct strike and leaves the area step empty.
 */
#pragma once

#include "Scripts/Hero/Hero.h"

// Hits its target directly.
class MeleeHero : public Hero {
  protected:
    void PerformSingleTargetAttack(engine::GameObject& target) override;
    void PerformAreaAttack() override {}
};
