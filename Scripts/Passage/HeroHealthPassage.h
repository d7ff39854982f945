#pragma once

#include "Scripts/Passage/Passage.h"

// Grants every hero unit its amount of health, as the health power-up card does (which also
// toggles the power-up panel).
class HeroHealthPassage : public Passage {
  public:
    void ApplyBoost() override;
};
