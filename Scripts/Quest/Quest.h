#pragma once

#include "Scripts/Quest/QuestType.h"

// One quest of the table: what it counts, how many it takes, the gold it pays, and how far it has
// come (0 nothing, 1 or more fulfilled).
struct Quest {
    QuestType Type = QuestType::Kill;
    int target = 1;
    int reward = 0;
    float progress = 0;
};
