#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "Career.h"
#include "Report.h"
#include "Simulate.h"
#include "engine/render/Sprites.h"

namespace {

BattleRecord Battle(int arena, bool won, double seconds, double playTime, int invested) {
    BattleRecord battle;
    battle.arena = arena;
    battle.won = won;
    battle.seconds = seconds;
    battle.heroes = 10;
    battle.kills = 4;
    battle.goldEarned = won ? 100 : 20;
    battle.playTime = playTime;
    battle.goldInvested = invested;
    battle.towerHealth = 1500;
    battle.towerLeft = won ? 1500 : 0;
    battle.hookLength = 30;
    return battle;
}

}  // namespace

// The shipped content played by the bot: a new player's first battles. A content change that
// makes the first arena unwinnable, endless or over in a blink fails here.
TEST(Simulation, ANewPlayerWinsTheFirstArenaInMinutes) {
    engine::Sprites::SetContentRoot(DEEPCAST_CONTENT_DIR);
    for (std::uint64_t seed : {11u, 12u}) {
        CareerLimits limits;
        limits.playSeconds = 15 * 60;
        limits.battles = 2;
        const CareerRecord career = PlayCareer(seed, limits);
        ASSERT_EQ(career.arenas, 13);
        ASSERT_FALSE(career.battles.empty()) << "seed " << seed;
        const BattleRecord& first = career.battles.front();
        EXPECT_EQ(first.arena, 0);
        EXPECT_TRUE(first.won) << "seed " << seed;
        EXPECT_GE(first.seconds, 30) << "seed " << seed;
        EXPECT_LE(first.seconds, 240) << "seed " << seed;
        EXPECT_GE(first.heroes, 3);
        EXPECT_GE(first.kills, 4);
        // The second battle is fought in the arena the first one opened.
        ASSERT_EQ(career.battles.size(), 2u);
        EXPECT_EQ(career.battles[1].arena, 1);
    }
}

TEST(Simulation, ASeedReplaysTheSameCareer) {
    engine::Sprites::SetContentRoot(DEEPCAST_CONTENT_DIR);
    CareerLimits limits;
    limits.battles = 1;
    const std::string first = Serialize(PlayCareer(5, limits));
    EXPECT_EQ(Serialize(PlayCareer(5, limits)), first);
}

TEST(Simulation, ACareerCanStartFromASaveThatHasReachedAnArena) {
    engine::Sprites::SetContentRoot(DEEPCAST_CONTENT_DIR);
    CareerLimits limits;
    limits.battles = 1;
    limits.startArena = 3;
    const CareerRecord career = PlayCareer(9, limits);
    ASSERT_EQ(career.battles.size(), 1u);
    EXPECT_EQ(career.battles.front().arena, 3);
}

TEST(Simulation, CareersComeBackFromTheirWorkersWhole) {
    CareerRecord career;
    career.seed = 42;
    career.arenas = 13;
    career.playTime = 1234.5;
    career.battles = {Battle(0, false, 61.25, 70, 0), Battle(0, true, 90.5, 170, 300)};
    CareerRecord read;
    ASSERT_TRUE(Deserialize(Serialize(career), read));
    EXPECT_EQ(Serialize(read), Serialize(career));
    EXPECT_FALSE(Deserialize("career 1 13", read));
    EXPECT_FALSE(Deserialize("career 1 13 10\nbattle 0 1", read));
}

// Two careers: one wins arena 1 at its second try and arena 2 at once, the other never wins.
TEST(Simulation, FiguresPerArenaAndTheProgressionCurve) {
    CareerRecord a, b;
    a.arenas = b.arenas = 3;
    a.battles = {Battle(0, false, 100, 120, 0), Battle(0, true, 150, 300, 200),
                 Battle(1, true, 200, 600, 500)};
    a.battles[1].towerLeft = 600;  // the enemies reached the tower before the win
    b.battles = {Battle(0, false, 80, 100, 0), Battle(0, false, 90, 200, 100)};
    const std::vector<CareerRecord> careers{a, b};
    const Report report = Summarize(careers, 0.25, 5);

    ASSERT_EQ(report.arenaFigures.size(), 2u);
    const ArenaFigures& first = report.arenaFigures[0];
    EXPECT_EQ(first.battles, 4);
    EXPECT_EQ(first.wins, 1);
    EXPECT_EQ(first.careersWon, 1);
    EXPECT_DOUBLE_EQ(first.winRate, 0.25);
    EXPECT_DOUBLE_EQ(first.medianSeconds, 90);
    EXPECT_DOUBLE_EQ(first.p90Seconds, 150);
    EXPECT_DOUBLE_EQ(first.triesToWin, 2);
    EXPECT_DOUBLE_EQ(first.goldInvestedToWin, 200);
    EXPECT_DOUBLE_EQ(first.playMinutesToWin, 5);
    EXPECT_DOUBLE_EQ(first.goldEarned, 40);
    EXPECT_DOUBLE_EQ(first.towerKeptPercent, 40);
    EXPECT_EQ(report.arenaFigures[1].arena, 1);
    EXPECT_DOUBLE_EQ(report.arenaFigures[1].towerKeptPercent, 100);

    // 0, 5, 10 and 15 minutes: career a reaches arena 2 at 5 min and arena 3 at 10 min.
    ASSERT_EQ(report.curve.size(), 4u);
    const double highs[] = {1, 2, 3, 3};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(report.curve[i].low, 1) << i;
        EXPECT_DOUBLE_EQ(report.curve[i].high, highs[i]) << i;
    }

    std::ostringstream csv, svg;
    WriteCsv(report, csv);
    EXPECT_NE(csv.str().find("\n1,4,1,0.250,1,90.0,150.0,10.00,4.00,40.0,40,2,"), std::string::npos)
        << csv.str();
    WriteSvg(report, svg);
    EXPECT_EQ(svg.str().rfind("</svg>\n"), svg.str().size() - 7);
}

TEST(Simulation, CommandLineRefusesWhatItCannotPlay) {
    struct Case {
        std::vector<std::string_view> arguments;
        const char* error;  // empty: accepted
    };
    const Case cases[] = {
        {{"--runs", "4", "--hours", "0.5", "--jobs", "2"}, ""},
        {{"--runs", "0"}, "--runs needs a whole number 1 or more, got '0'"},
        {{"--hours", "-1"}, "--hours needs hours more than 0 and at most 1000, got '-1'"},
        {{"--jobs"}, "--jobs needs a value"},
        {{"--fast"}, "unknown simulate option '--fast'"},
        {{"--out", ""}, "--out needs a folder name, got ''"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(deepcast::ParseSimulateOptions(c.arguments).error, c.error);
    const auto parsed = deepcast::ParseSimulateOptions(cases[0].arguments);
    EXPECT_EQ(parsed.options.runs, 4);
    EXPECT_DOUBLE_EQ(parsed.options.hours, 0.5);
    EXPECT_EQ(parsed.options.jobs, 2);
}
