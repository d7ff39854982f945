#pragma once

#include <vector>

#include "Scripts/Hook/HookedHero.h"
#include "engine/core/Component.h"
#include "engine/core/Scene.h"

// Fills the token field once, when it is created: every kind's tokens, swimming.
class HeroSpawner : public engine::Component {
  public:
    // The token template; its root carries a HookedHero (editor).
    engine::Template heroPrefab;
    std::vector<HookedHero::HeroType> heroTypes;

    void HeroSpawn();

  protected:
    void OnCreate() override { HeroSpawn(); }
};
