#pragma once

// The kinds of power-up, by the effect of their card.
enum class UpgradeType {
    TowerHealth = 0,
    HookLenght = 1,
    HookStrenght = 2,
    EpicHeroCount = 3,       // no effect in battle: never offered
    LegendaryHeroCount = 4,  // no effect in battle: never offered
    DamageUpgrade = 5,
    HealthUpgrade = 6,
    TokenAdd = 7,
};
