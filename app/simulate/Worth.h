#pragma once

#include <iosfwd>
#include <span>
#include <string>
#include <vector>

// What one more level of a lasting upgrade is worth at the frontier. Prices double with every
// level, so one more level costs as much as all the levels before it and the first price again:
// a doubling of the gold put into that upgrade. Each battle is fought from a career's save as it
// stood at PLAY, once as it was and once with the extra level, on the same seed.

// The kinds of upgrade measured: the tower's upgrade ("tower"), its +1 m of hook alone ("hook"),
// and each hero card by its card name, in the content's order.
std::vector<std::string> UpgradeKinds(const std::string& contentFolder);

// One battle fought from a save: which save (any number that tells saves apart), which repeat
// on it (each repeat plays its own seed), the extra level bought (empty: none) and the result.
struct WorthBattle {
    int save = 0;
    int repeat = 0;
    int arena = 0;  // counted from 0
    std::string kind;
    bool won = false;
    int price = 0;  // the gold the extra level cost
};

struct UpgradeWorth {
    std::string kind;
    int saves = 0;    // saves with both battles of at least one repeat
    int battles = 0;  // battles with the extra level, each paired with one without it
    double baseWinPercent = 0;      // over the paired battles without it
    double upgradedWinPercent = 0;  // ... and with it
    // Win-rate points the extra level adds, and its 95 % confidence interval, taken over the
    // saves (the repeats of one save are not independent of each other).
    double pointsPerDoubling = 0;
    double lowPoints = 0;
    double highPoints = 0;
    double levelGoldMedian = 0;  // what the extra level cost, the median over its battles
};

// One row a kind, in the order of `kinds`; battles whose pair is missing are left out.
// `firstArena` and `lastArena` (counted from 0) bound the arenas counted.
std::vector<UpgradeWorth> SummarizeWorth(std::span<const WorthBattle> battles,
                                         std::span<const std::string> kinds, int firstArena = 0,
                                         int lastArena = 1 << 30);

void WriteUpgradesCsv(std::span<const UpgradeWorth> rows, std::ostream& out);
// The same per arena, for the designer in the terminal: the win rate without the extra levels
// and each kind's points; then each kind's row over the arenas from the first whose battles
// without the extra levels are lost one time in ten or more, where a level can still matter.
void PrintWorthByArena(std::span<const WorthBattle> battles, std::span<const std::string> kinds,
                       int arenas, std::ostream& out);
