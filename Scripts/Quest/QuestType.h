#pragma once

// What a quest counts.
enum class QuestType {
    Kill = 0,          // the saved kill total, "totalKill"
    ArenaLevel = 1,    // each arena won
    TowerUpgrade = 2,  // each tower upgrade bought in the menu
    AdsWatch = 3,      // each advert watched
    UpgradeCard = 4,   // each press of a hero card's upgrade button
};
