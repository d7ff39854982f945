#pragma once

#include <string>
#include <vector>

#include "Scripts/Enemy/SO/EnemySO.h"
#include "Scripts/Hero/SO/HeroSO.h"
#include "Scripts/Managers/GameManager.h"
#include "Scripts/Tower/TowerSO.h"

// battle.json: the hero kinds, the enemy kinds with their levels, the player's tower, the
// power-up bar's thresholds, the arenas' win rewards and the gold a kill pays. Problems are
// reported like every content file's ("FILE: FIELD: PROBLEM"); a bad record is left out, a bad list
// falls back to a default.
struct BattleSettings {
    // One configuration per hero kind; the "Ice Golem" is an IceMageSO.
    std::vector<HeroConfig> heroes;
    struct EnemyKind {
        std::string name;
        std::vector<EnemyConfig> levels;  // one configuration per level, in the file's order
    };
    std::vector<EnemyKind> enemies;
    TowerConfig tower;
    std::vector<int> powerUpLevel{5};
    std::vector<int> arenaWinReward;
    int killBonusGold = kDefaultKillBonusGold;

    // The hero kind called `name`, or null.
    HeroConfig Hero(const std::string& name) const;
    // Level `level` of the enemy kind called `name`, or null.
    EnemyConfig Enemy(const std::string& name, int level) const;

    static BattleSettings Load(const std::string& path);
};
