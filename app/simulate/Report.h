#pragma once

#include <array>
#include <iosfwd>
#include <span>
#include <string>
#include <vector>

#include "Career.h"

// The figures of one arena over every career that played it.
struct ArenaFigures {
    int arena = 0;
    int battles = 0;
    int wins = 0;
    int careersWon = 0;        // careers that won it at least once
    double winRate = 0;        // wins / battles
    double medianSeconds = 0;  // battle length, game seconds
    double p90Seconds = 0;
    double heroes = 0;      // mean per battle
    double kills = 0;       // mean per battle
    double goldEarned = 0;  // mean per battle
    // Median over the won battles of the player's tower health left at the end, in percent of
    // the health it began with: 100 when the enemies never reached it.
    double towerKeptPercent = 0;
    // What a player needed to win it, medians over the careers that did, at their first win.
    double triesToWin = 0;
    double goldInvestedToWin = 0;
    double towerHealthToWin = 0;
    double hookLengthToWin = 0;
    double playMinutesToWin = 0;
};

// Arena reached (counted from 1) against play time, over the careers.
struct CurvePoint {
    double minutes = 0;
    double low = 0;  // 10th percentile
    double median = 0;
    double high = 0;  // 90th percentile
};

struct Report {
    int careers = 0;
    int arenas = 0;
    double playHours = 0;  // per career, the limit
    std::vector<ArenaFigures> arenaFigures;
    std::vector<CurvePoint> curve;
};

// How one kind of player fares, over its careers. Times a career never reached count as endless,
// so a median most careers miss reads inf.
struct StyleFigures {
    std::string style;
    int careers = 0;
    double finishMedianMin = 0;  // play minutes to win every arena
    double finishP90Min = 0;
    double firstArenaMin = 0;       // median play minutes to the first win of arena 1
    double arena10MedianMin = 0;    // ... of arena 10
    double frontierTriesMedian = 0;  // battles fought in an arena up to its first win
    double frontierTriesP90 = 0;
    double losingStreakP90 = 0;  // a career's longest run of losses
    double wonBattleMedianS = 0;
    double wonBattleP90S = 0;
    double idleAfterLastKillS = 0;  // median over won battles
    double winsWithTowerDamagePercent = 0;
    double towerFallSecondsMedian = 0;  // lost battles, from the tower's first hit to its fall
    double throwReadyPercent = 0;       // of battle time
    double questGoldClaimedPercent = 0;  // median over careers, of all the quests' gold
};
StyleFigures SummarizeStyle(std::span<const CareerRecord> careers, const std::string& style);

// The careers that picked one power-up first, and how soon they won every arena: over all of
// them, and for each kind of player apart (the kinds finish at their own pace, so a power-up
// picked first by more eager careers would look better than it is).
struct PowerUpFigures {
    std::string title;
    int careers = 0;
    int finished = 0;
    double finishMedianMin = 0;  // inf when fewer than half finished
    std::array<double, autoplay::kStyles.size()> styleMedianMin{};  // by kStyles; inf: none
};
// One row a power-up title any career picked first, in title order.
std::vector<PowerUpFigures> SummarizePowerUps(std::span<const CareerRecord> careers);

void WriteStylesCsv(std::span<const StyleFigures> styles, std::ostream& out);
void WritePowerUpsCsv(std::span<const PowerUpFigures> powerUps, std::ostream& out);

// `stepMinutes` apart, from 0 to `playHours`.
Report Summarize(std::span<const CareerRecord> careers, double playHours, double stepMinutes);

// A battle this long is one a player would give up on; one that cannot end stays unfinished.
inline constexpr double kLongBattleSeconds = 20 * 60;
// One line for each battle longer than that, finished or not, naming its career.
void PrintLongBattles(std::span<const CareerRecord> careers, std::ostream& out);

// The table a designer reads in the terminal.
void PrintReport(const Report& report, std::ostream& out);
// One row an arena, then one row a point of the curve, each table with its own header.
void WriteCsv(const Report& report, std::ostream& out);
// Two charts: arena reached against play time, and battle length and win rate per arena.
void WriteSvg(const Report& report, std::ostream& out);

// The q-quantile (0 to 1) of `values`, by the nearest rank; 0 when there are none.
double Quantile(std::vector<double> values, double q);
