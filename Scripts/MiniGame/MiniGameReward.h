#pragma once

// What a finished round of a small game pays for its points (rocks cleared, tokens caught): a
// little gold and experience a point, and one energy for every few points. A round has a fixed
// most points, which caps its pay: the arcade is a way back to PLAY, never a better living than
// the battles.
struct MiniGameReward {
    int goldPerPoint = 0;
    int xpPerPoint = 0;
    int pointsPerEnergy = 0;  // 0: the round pays no energy

    struct Payout {
        int gold = 0;
        int energy = 0;
        int xp = 0;
    };
    Payout For(int points) const;
    // Credits For(points) to the wallet, saved in one commit, and returns it; with no wallet in
    // the scene nothing is paid (and an error line says so).
    Payout Pay(int points) const;
};
