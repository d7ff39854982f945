/*
 * Pairs battles fought from one save on one seed, with and without an extra upgrade level, and
 * turns the difference in wins into percentage points with a confidence interval. Summarize does
 * this for one kind over a range of arenas, and SummarizeWorth calls it for each kind asked for.
 * The CSV writer and the terminal table both print such rows. No state is kept between calls, so
 * every row is worked out afresh from the battle list.
 */
#include "Worth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <ostream>
#include <utility>

#include "Report.h"
#include "Scripts/Data/HeroCardContent.h"

std::vector<std::string> UpgradeKinds(const std::string& contentFolder) {
    // The two kinds that are not read from hero cards come first. A null card is skipped, and so
    // is a card name already in the list.
    std::vector<std::string> kinds{"tower", "hook"};
    for (const HeroCardConfig& card :
         LoadHeroCards((std::filesystem::path(contentFolder) / "heroes").string()))
        if (card && std::find(kinds.begin(), kinds.end(), card->cardName) == kinds.end())
            kinds.push_back(card->cardName);
    return kinds;
}

namespace {

std::string Fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

UpgradeWorth Summarize(std::span<const WorthBattle> battles, const std::string& kind,
                       int firstArena, int lastArena) {
    // By save and repeat: the result without the extra level, and with it.
    struct Pair {
        // -1 means no such battle was seen, which 0, a loss, could not tell apart.
        int base = -1, upgraded = -1;
        int price = 0;
    };
    std::map<std::pair<int, int>, Pair> pairs;
    for (const WorthBattle& battle : battles) {
        if (battle.arena < firstArena || battle.arena > lastArena) continue;
        // A battle without the extra level has an empty kind and serves as the base for every
        // kind, so it passes here whichever kind is asked for.
        if (!battle.kind.empty() && battle.kind != kind) continue;
        Pair& pair = pairs[{battle.save, battle.repeat}];
        if (battle.kind.empty()) {
            pair.base = battle.won;
        } else {
            pair.upgraded = battle.won;
            pair.price = battle.price;
        }
    }
    UpgradeWorth row;
    row.kind = kind;
    std::map<int, std::vector<double>> gains;  // by save
    std::vector<double> prices;
    int baseWins = 0, upgradedWins = 0;
    for (const auto& [key, pair] : pairs) {
        // Only complete pairs count, so both win rates below are taken over the same saves and
        // seeds.
        if (pair.base < 0 || pair.upgraded < 0) continue;
        ++row.battles;
        baseWins += pair.base;
        upgradedWins += pair.upgraded;
        // 1 when the level turned a loss into a win, -1 for the reverse, 0 when the result stayed
        // the same.
        gains[key.first].push_back(pair.upgraded - pair.base);
        prices.push_back(pair.price);
    }
    row.saves = static_cast<int>(gains.size());
    // Leaves the figures at zero and avoids dividing by zero below.
    if (row.battles == 0) return row;
    row.baseWinPercent = 100.0 * baseWins / row.battles;
    row.upgradedWinPercent = 100.0 * upgradedWins / row.battles;
    row.levelGoldMedian = Quantile(prices, 0.5);
    std::vector<double> perSave;
    for (const auto& [save, gain] : gains) {
        double sum = 0;
        for (double g : gain) sum += g;
        // Averaging the repeats first gives each save the same weight however many it has: gains
        // of 1, 0, 0 and 1 make one value of 50.
        perSave.push_back(100 * sum / static_cast<double>(gain.size()));
    }
    const double n = static_cast<double>(perSave.size());
    double mean = 0;
    for (double p : perSave) mean += p / n;
    double variance = 0;
    // The sample variance divides by n - 1; the maximum keeps a single save from dividing by zero.
    for (double p : perSave) variance += (p - mean) * (p - mean) / std::max(n - 1, 1.0);
    // One save tells nothing of the spread: the interval is then all there is.
    const double half = perSave.size() < 2 ? 200 : 1.96 * std::sqrt(variance / n);
    // A mean over saves, so it can differ from the gap between the two win rates, which weigh each
    // battle alike, when saves have unequal numbers of repeats.
    row.pointsPerDoubling = mean;
    // Saves at 0, 50 and 100 points give a mean of 50, a variance of 2500 and a half width of
    // about 56.6, so the interval runs from -6.6 to 100 after the cut.
    row.lowPoints = std::max(mean - half, -100.0);
    row.highPoints = std::min(mean + half, 100.0);
    return row;
}

}  // namespace

std::vector<UpgradeWorth> SummarizeWorth(std::span<const WorthBattle> battles,
                                         std::span<const std::string> kinds, int firstArena,
                                         int lastArena) {
    std::vector<UpgradeWorth> rows;
    for (const std::string& kind : kinds)
        rows.push_back(Summarize(battles, kind, firstArena, lastArena));
    return rows;
}

void WriteUpgradesCsv(std::span<const UpgradeWorth> rows, std::ostream& out) {
    out << "kind,saves,battles,base_win_percent,upgraded_win_percent,points_per_doubling,"
           "ci95_low,ci95_high,level_gold_median\n";
    for (const UpgradeWorth& row : rows)
        out << row.kind << ',' << row.saves << ',' << row.battles << ','
            << Fixed(row.baseWinPercent, 1) << ',' << Fixed(row.upgradedWinPercent, 1) << ','
            << Fixed(row.pointsPerDoubling, 1) << ',' << Fixed(row.lowPoints, 1) << ','
            << Fixed(row.highPoints, 1) << ',' << Fixed(row.levelGoldMedian, 0) << '\n';
}

void PrintWorthByArena(std::span<const WorthBattle> battles, std::span<const std::string> kinds,
                       int arenas, std::ostream& out) {
    out << "win-rate points per doubling at the frontier, by arena (base: win % without):\n"
        << "arena  battles  base%";
    for (const std::string& kind : kinds) {
        char column[32];
        // Names are cut or padded to 11 characters to line up with the numbers printed below them.
        std::snprintf(column, sizeof column, "  %11.11s", kind.c_str());
        out << column;
    }
    out << '\n';
    int contested = -1;  // the first arena lost one time in ten or more
    for (int arena = 0; arena < arenas; ++arena) {
        const std::vector<UpgradeWorth> rows = SummarizeWorth(battles, kinds, arena, arena);
        // The first kind's row supplies the battle count and base rate for the whole line.
        if (rows.empty() || rows.front().battles == 0) continue;
        // Set once, so an easier arena further on does not move the start.
        if (contested < 0 && rows.front().baseWinPercent <= 90) contested = arena;
        char line[64];
        std::snprintf(line, sizeof line, "%5d  %7d  %5.0f", arena + 1, rows.front().battles,
                      rows.front().baseWinPercent);
        out << line;
        for (const UpgradeWorth& row : rows) {
            std::snprintf(line, sizeof line, "  %+11.1f", row.pointsPerDoubling);
            out << line;
        }
        out << '\n';
    }
    if (contested < 0) return;
    out << "from arena " << contested + 1 << " on:\n";
    // Pools the battles of all arenas from there on again instead of averaging the lines above.
    WriteUpgradesCsv(SummarizeWorth(battles, kinds, contested), out);
}
