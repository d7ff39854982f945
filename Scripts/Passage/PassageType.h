#pragma once

// The kinds of passage: the members and values of UpgradeType.
enum class PassageType {
    TowerHealth = 0,
    HookLenght = 1,
    HookStrenght = 2,
    EpicHeroCount = 3,
    LegendaryHeroCount = 4,
    DamageUpgrade = 5,
    HealthUpgrade = 6,
    TokenAdd = 7,
};
