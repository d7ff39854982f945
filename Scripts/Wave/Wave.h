#pragma once

#include <string>
#include <vector>

#include "Scripts/Tower/TowerSO.h"
#include "Scripts/Wave/WaveSegmet.h"

// The wave of one arena: the enemy tower's configuration and the segments in playing order.
struct Wave {
    std::string waveName;
    TowerConfig waveTower;
    std::vector<WaveSegmet> segments;
};
