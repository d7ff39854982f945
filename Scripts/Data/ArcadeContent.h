#pragma once

#include <string>

#include "Scripts/MiniGame/MiniGameReward.h"

// arcade.json: how long a round of each small game lasts and what a finished round pays. A value
// that cannot be read keeps its default; a reward that cannot be read pays nothing.
struct ArcadeSettings {
    int rocksPerRound = 15;   // the runner's round ends at the first hit or at this many rocks
    int tokensPerRound = 20;  // the boat's round drops this many tokens
    MiniGameReward runnerReward;
    MiniGameReward boatReward;

    // Above these a round could pay more than a battle.
    static constexpr int kMaxPointsPerRound = 100;
    static constexpr int kMaxPerPoint = 10;

    static ArcadeSettings Load(const std::string& path);
};
