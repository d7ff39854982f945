#pragma once

#include <vector>

#include "Scripts/Enemy/SO/EnemySO.h"
#include "engine/core/Scene.h"

// One enemy group of a wave segment: every template is spawned enemyCount times, template after
// template, and each copy is given the group's level configuration.
struct WaveSegmentEnemyManage {
    std::vector<engine::Template> enemy;  // each builds an enemy unit
    EnemyConfig enemyLevel;
    int enemyCount = 0;
};
