#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "AutoPlayer.h"
#include "engine/storage/SaveStore.h"

using SavedProgress = std::vector<engine::SaveStore::Entry>;

// One battle of a simulated player's career, as the simulator saw it.
struct BattleRecord {
    int arena = 0;  // counted from 0
    bool won = false;
    double seconds = 0;    // game seconds from Play to the result panel
    int heroes = 0;        // hero units spawned
    int kills = 0;         // enemies killed
    int goldEarned = 0;    // gold the result paid
    double playTime = 0;   // game seconds played since the career began, at the result
    int goldInvested = 0;  // gold spent on lasting upgrades before this battle
    int towerHealth = 0;   // the saved tower health it was fought with
    int towerLeft = 0;     // the player's tower health shown at the result
    int hookLength = 0;    // the saved hook length, in metres
    double idleAfterLastKill = 0;  // seconds from the last enemy's death to the result
    double throwReady = 0;         // seconds the throw button was shown and affordable
    double towerFirstHit = -1;     // seconds into the battle the player's tower was first hit
};

// A new player's career, from a fresh save until every arena is won or the time is up.
struct CareerRecord {
    std::uint64_t seed = 0;
    autoplay::Style style = autoplay::Style::Moderate;
    int arenas = 0;       // arenas the content has
    double playTime = 0;  // game seconds played
    std::string firstPowerUp;  // the title of the first power-up card picked; empty: none
    int questGoldClaimed = 0;
    int questGoldOffered = 0;  // the rewards of every quest the content has
    std::vector<BattleRecord> battles;
    // A battle still under way when the career stopped: its arena and game seconds so far
    // (-1: none). A battle that cannot end shows here, as it never reaches `battles`.
    int unfinishedArena = -1;
    double unfinishedSeconds = 0;
    // With CareerLimits::keepSaves: the saved progress as it stood when PLAY was pressed for
    // each battle, by battle.
    std::vector<SavedProgress> saves;
    // With CareerLimits::extraLevel: the gold that level cost, -1 when it could not be bought.
    int extraLevelPrice = -1;
};

struct CareerLimits {
    double playSeconds = 6 * 3600.0;  // stop after this much play
    int battles = -1;                 // stop after this many battles; negative: no limit
    int arenasWon = -1;               // stop once this many arenas are won; negative: all
    float frameTime = 1.0f / 60;      // the game's own frame, never stretched to go faster
    int startArena = 0;               // the arena the save has reached when the career begins
    autoplay::Style style = autoplay::Style::Moderate;
    // The saved progress the career begins from; empty: a new player's (at `startArena`).
    SavedProgress save;
    // Bought once the menu is up, before anything is played, with gold given for it so the
    // wallet ends as it was: one more level of the tower upgrade ("tower"), of its +1 m of hook
    // alone ("hook"), or of the hero card of that name. Empty: none.
    std::string extraLevel;
    bool spendsInMenu = true;  // off: the bot goes straight to PLAY (AutoPlayer::SetSpendsInMenu)
    bool keepSaves = false;    // keep the saved progress of each battle's start
};

// Plays a career headless in this process: a fresh runtime, an in-memory save, the program's
// scenes from the current content root, opened where the program opens, and the autoplay bot seeded
// with `seed` and playing in the limits' style at the controls. The game's program-wide state must be at its start values (a fresh
// process), as for a player.
CareerRecord PlayCareer(std::uint64_t seed, const CareerLimits& limits);

// One line a record, for handing careers from worker processes to the report.
std::string Serialize(const CareerRecord& career);
// False when `text` is not what Serialize writes.
bool Deserialize(const std::string& text, CareerRecord& career);
