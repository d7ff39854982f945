#pragma once

#include <vector>

#include "Scripts/Wave/WaveSegmentEnemyManage.h"

// One segment of a wave (to the player, one of the battle's waves): its groups spawn one enemy
// every segmetDuration seconds of game time, group after group.
struct WaveSegmet {
    float segmetDuration = 0;
    std::vector<WaveSegmentEnemyManage> segmentEnemys;
};
