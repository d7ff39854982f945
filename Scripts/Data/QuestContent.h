#pragma once

#include <string>
#include <vector>

#include "Scripts/Quest/Quest.h"

// quests.json: the quest table, in the order the player meets it. A quest's place in the table
// is its identity in the saved progress, so a bad quest ends the table where it stands: the
// quests after it wait, with their saved progress untouched, until the file is mended.
struct QuestSettings {
    std::vector<Quest> quests;

    static QuestSettings Load(const std::string& path);
};
