#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Career.h"
#include "Report.h"
#include "Worth.h"
#include "engine/render/Sprites.h"

namespace {

std::optional<double> Saved(const SavedProgress& save, const std::string& key) {
    for (const engine::SaveStore::Entry& entry : save)
        if (entry.key == key) return entry.value;
    return std::nullopt;
}

}  // namespace

// A short career keeps its save as it stood at each PLAY; a battle fought again from one of them,
// with one more level of an upgrade, has that level in its own save at PLAY and the wallet as it
// was, and is fought in the same arena.
TEST(UpgradeWorth, ABattleFoughtAgainFromASaveWithOneMoreLevel) {
    engine::Sprites::SetContentRoot(DEEPCAST_CONTENT_DIR);
    CareerLimits career;
    career.battles = 3;
    career.keepSaves = true;
    const CareerRecord played = PlayCareer(31, career);
    ASSERT_EQ(played.saves.size(), 3u);
    EXPECT_FALSE(played.saves[0].empty()) << "the first PLAY, at the end of the tutorial, kept none";
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(Saved(played.saves[i], "WaveIndex").value_or(0), played.battles[i].arena) << i;
    // Rich enough to buy something, so a bot that spent in the menu would show.
    SavedProgress from = played.saves[2];
    std::erase_if(from, [](const engine::SaveStore::Entry& entry) { return entry.key == "Gold"; });
    from.push_back({"Gold", engine::SaveStore::Kind::Int, 5000});
    const auto before = [&](const std::string& key, double otherwise) {
        return Saved(from, key).value_or(otherwise);
    };
    // The content's first prices and base values, for what the save does not hold yet.
    const double towerPrice = before("Tower_UpgradeCost", 300);
    const double angelPrice = before("Angel_UpgradeCost", 250);

    struct Case {
        std::string kind;
        int price;  // -1: refused
        // The saved values at PLAY, less those in the save fought from.
        double towerHealth, length, towerCost, angelDamage, angelCost;
    };
    const Case cases[] = {
        {"", -1, 0, 0, 0, 0, 0},
        {"tower", static_cast<int>(towerPrice), 100, 1, towerPrice, 0, 0},
        {"hook", static_cast<int>(towerPrice), 0, 1, 0, 0, 0},
        {"Angel", static_cast<int>(angelPrice), 0, 0, 0, 5, angelPrice},
        {"Nobody", -1, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("extra level: '" + c.kind + "'");
        CareerLimits again;
        again.battles = 1;
        again.save = from;
        again.extraLevel = c.kind;
        again.spendsInMenu = false;
        again.keepSaves = true;
        const CareerRecord fought = PlayCareer(77, again);
        ASSERT_EQ(fought.battles.size(), 1u);
        EXPECT_EQ(fought.battles[0].arena, played.battles[2].arena);
        EXPECT_EQ(fought.extraLevelPrice, c.price);
        ASSERT_EQ(fought.saves.size(), 1u);
        const SavedProgress& at = fought.saves[0];
        const auto change = [&](const std::string& key, double base) {
            return Saved(at, key).value_or(base) - before(key, base);
        };
        EXPECT_EQ(change("Tower_Health", 3000), c.towerHealth);
        EXPECT_EQ(change("Length", 30), c.length);
        EXPECT_EQ(change("Tower_UpgradeCost", 300), c.towerCost);
        EXPECT_EQ(change("Angel_Damage", 35), c.angelDamage);
        EXPECT_EQ(change("Angel_UpgradeCost", 250), c.angelCost);
        EXPECT_EQ(change("Gold", 0), 0) << "the bot spent, or the level was not paid back";
    }
}

// Three saves, two repeats each: the tower's level turns two lost battles into wins and one won
// into a loss; a battle whose pair is missing counts for nothing, nor do kinds and arenas apart.
TEST(UpgradeWorth, PointsPerDoublingOverPairedBattles) {
    const std::vector<WorthBattle> battles{
        {0, 0, 5, "", false},           {0, 0, 5, "tower", true, 600},
        {0, 1, 5, "", false},           {0, 1, 5, "tower", true, 600},
        {1, 0, 5, "", true},            {1, 0, 5, "tower", false, 1200},
        {1, 1, 5, "", true},            {1, 1, 5, "tower", true, 1200},
        {2, 0, 5, "", true},            {2, 0, 5, "tower", true, 2400},
        {2, 1, 5, "", false},  // its pair never came back
        {2, 0, 5, "hook", false, 600},  {3, 0, 1, "", false},
        {3, 0, 1, "tower", true, 300},
    };
    const std::vector<std::string> kinds{"tower", "hook"};
    const std::vector<UpgradeWorth> rows = SummarizeWorth(battles, kinds, 2, 12);
    ASSERT_EQ(rows.size(), 2u);
    const UpgradeWorth& tower = rows[0];
    EXPECT_EQ(tower.kind, "tower");
    EXPECT_EQ(tower.saves, 3);
    EXPECT_EQ(tower.battles, 5);
    EXPECT_DOUBLE_EQ(tower.baseWinPercent, 60);
    EXPECT_DOUBLE_EQ(tower.upgradedWinPercent, 80);
    // By save: +100, -50 and 0 points; their mean and its 95 % interval.
    EXPECT_NEAR(tower.pointsPerDoubling, 50.0 / 3, 1e-9);
    EXPECT_NEAR(tower.pointsPerDoubling - tower.lowPoints, 1.96 * std::sqrt(17500.0 / 9), 1e-9);
    EXPECT_DOUBLE_EQ(tower.highPoints, 100) << "no more than every battle won";
    EXPECT_DOUBLE_EQ(tower.levelGoldMedian, 1200);
    EXPECT_EQ(rows[1].battles, 1);
    EXPECT_EQ(rows[1].highPoints, 100) << "one save gives no interval";

    std::ostringstream csv;
    WriteUpgradesCsv(rows, csv);
    EXPECT_EQ(csv.str(),
              "kind,saves,battles,base_win_percent,upgraded_win_percent,points_per_doubling,"
              "ci95_low,ci95_high,level_gold_median\n"
              "tower,3,5,60.0,80.0,16.7,-69.8,100.0,1200\n"
              "hook,1,1,100.0,0.0,-100.0,-100.0,100.0,600\n");
}

TEST(UpgradeWorth, KindsAreTheTowerItsHookAndEveryHeroCard) {
    EXPECT_EQ(UpgradeKinds(DEEPCAST_CONTENT_DIR),
              (std::vector<std::string>{"tower", "hook", "Angel", "Range Angel", "Angel Man",
                                        "Ice Golem"}));
}

// A battle that has not ended when the career stops is kept, so one that cannot end shows.
TEST(Simulation, ABattleStillUnderWayWhenTheCareerStopsIsNamed) {
    engine::Sprites::SetContentRoot(DEEPCAST_CONTENT_DIR);
    CareerLimits limits;
    limits.playSeconds = 60;
    const CareerRecord career = PlayCareer(3, limits);
    EXPECT_TRUE(career.battles.empty());
    EXPECT_EQ(career.unfinishedArena, 0);
    EXPECT_GT(career.unfinishedSeconds, 5);

    CareerRecord stuck = career;
    stuck.unfinishedSeconds = kLongBattleSeconds + 120;
    BattleRecord longWon;
    longWon.arena = 4;
    longWon.won = true;
    longWon.seconds = kLongBattleSeconds + 61;
    stuck.battles = {longWon};
    std::ostringstream out;
    const std::vector<CareerRecord> careers{career, stuck};
    PrintLongBattles(careers, out);
    EXPECT_EQ(out.str(),
              "long battle: seed 3 (moderate) fought arena 5 for 21 game minutes\n"
              "long battle: seed 3 (moderate) fought arena 1 for 22 game minutes, and it had "
              "not ended\n");
}
