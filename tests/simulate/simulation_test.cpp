#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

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

// The shipped content played by every kind of player, a few careers each: a new player wins the
// first arena in two to three minutes (the median over the careers, from the loading screen), and
// every kind of player wins the first three arenas. A content change that makes an early arena
// unwinnable, or the first one endless or over in a blink, fails here.
TEST(Simulation, EveryKindOfPlayerWinsTheFirstArenasInMinutes) {
    engine::Sprites::SetContentRoot(DEEPCAST_CONTENT_DIR);
    std::vector<double> firstWins;
    for (autoplay::Style style : autoplay::kStyles) {
        for (std::uint64_t seed : {11u, 12u}) {
            SCOPED_TRACE(std::string(autoplay::NameOf(style)) + " seed " + std::to_string(seed));
            CareerLimits limits;
            limits.playSeconds = 30 * 60;
            limits.arenasWon = 3;
            limits.style = style;
            const CareerRecord career = PlayCareer(seed, limits);
            ASSERT_EQ(career.arenas, 13);
            ASSERT_FALSE(career.battles.empty());
            const BattleRecord& first = career.battles.front();
            EXPECT_EQ(first.arena, 0);
            EXPECT_GE(first.heroes, 3);
            EXPECT_GE(first.kills, 4);
            const auto won = [&](int arena) {
                return std::find_if(career.battles.begin(), career.battles.end(),
                                    [&](const BattleRecord& b) { return b.arena == arena && b.won; });
            };
            ASSERT_NE(won(0), career.battles.end());
            firstWins.push_back(won(0)->playTime / 60);
            EXPECT_NE(won(2), career.battles.end()) << "arena 3 not won in 30 min";
        }
    }
    const double median = Quantile(firstWins, 0.5);
    EXPECT_GE(median, 2.0);
    EXPECT_LE(median, 3.0);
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
    career.style = autoplay::Style::Eager;
    career.firstPowerUp = "SHARP BLADES";
    career.questGoldClaimed = 350;
    career.questGoldOffered = 9000;
    career.battles = {Battle(0, false, 61.25, 70, 0), Battle(0, true, 90.5, 170, 300)};
    career.battles[1].idleAfterLastKill = 4.5;
    career.battles[1].throwReady = 40.25;
    career.battles[1].towerFirstHit = 55;
    career.unfinishedArena = 1;
    career.unfinishedSeconds = 30.5;
    career.extraLevelPrice = 600;
    career.saves = {{{"Gold", engine::SaveStore::Kind::Int, 120},
                     {"Range Angel_Damage", engine::SaveStore::Kind::Int, -5}},
                    {{"Volume", engine::SaveStore::Kind::Float, 0.25}}};
    CareerRecord read;
    ASSERT_TRUE(Deserialize(Serialize(career), read));
    EXPECT_EQ(Serialize(read), Serialize(career));
    EXPECT_EQ(read.firstPowerUp, "SHARP BLADES");
    EXPECT_EQ(read.style, autoplay::Style::Eager);
    EXPECT_DOUBLE_EQ(read.battles[1].towerFirstHit, 55);
    EXPECT_EQ(read.saves, career.saves);
    EXPECT_EQ(read.extraLevelPrice, 600);
    EXPECT_FALSE(Deserialize("career 1 moderate 13", read));
    EXPECT_FALSE(Deserialize("career 1 reckless 13 10 - 0 0 -1 0 -1", read));
    EXPECT_FALSE(Deserialize("career 1 moderate 13 10 - 0 0 -1 0 -1\nbattle 0 1", read));
    EXPECT_FALSE(Deserialize("career 1 moderate 13 10 - 0 0 -1 0 -1\nentry int 1 Gold", read))
        << "an entry outside a save";
    EXPECT_FALSE(Deserialize("career 1 moderate 13 10 - 0 0 -1 0 -1\nsave\nentry int 1 ", read))
        << "an entry without a key";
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

// Two careers of one style over two arenas: a finishes (arena 2 at its third try, after two
// losses), b never wins arena 2.
TEST(Simulation, FiguresOfAKindOfPlayer) {
    CareerRecord a, b;
    a.arenas = b.arenas = 2;
    a.firstPowerUp = "FORTIFY";
    b.firstPowerUp = "FORTIFY";
    a.questGoldClaimed = 900;
    a.questGoldOffered = b.questGoldOffered = 1000;
    b.questGoldClaimed = 500;
    a.battles = {Battle(0, true, 120, 180, 0), Battle(1, false, 200, 400, 0),
                 Battle(1, false, 100, 500, 0), Battle(1, true, 240, 900, 0)};
    a.battles[0].idleAfterLastKill = 10;
    a.battles[3].idleAfterLastKill = 30;
    a.battles[3].towerFirstHit = 150;  // hit, yet won
    a.battles[1].towerFirstHit = 180;  // stood 20 s
    a.battles[0].throwReady = 60;
    b.battles = {Battle(0, true, 180, 240, 0), Battle(1, false, 90, 400, 0)};
    b.battles[1].towerFirstHit = 50;  // stood 40 s
    const std::vector<CareerRecord> careers{a, b};
    const StyleFigures f = SummarizeStyle(careers, "moderate");

    EXPECT_EQ(f.careers, 2);
    EXPECT_DOUBLE_EQ(f.finishMedianMin, 15);  // a at 15 min; b never: the median is the lower
    EXPECT_TRUE(std::isinf(f.finishP90Min));
    EXPECT_DOUBLE_EQ(f.firstArenaMin, 3);
    // Tries: a 1 and 3, b 1 and 1 so far.
    EXPECT_DOUBLE_EQ(f.frontierTriesMedian, 1);
    EXPECT_DOUBLE_EQ(f.frontierTriesP90, 3);
    EXPECT_DOUBLE_EQ(f.losingStreakP90, 2);
    EXPECT_DOUBLE_EQ(f.wonBattleMedianS, 180);
    EXPECT_DOUBLE_EQ(f.wonBattleP90S, 240);
    EXPECT_DOUBLE_EQ(f.idleAfterLastKillS, 10);  // won battles idle 10, 30 and 0 s
    EXPECT_NEAR(f.winsWithTowerDamagePercent, 100.0 / 3, 1e-9);
    EXPECT_DOUBLE_EQ(f.towerFallSecondsMedian, 20);
    EXPECT_NEAR(f.throwReadyPercent, 100.0 * 60 / 930, 1e-9);
    EXPECT_DOUBLE_EQ(f.questGoldClaimedPercent, 50);

    const std::vector<PowerUpFigures> powerUps = SummarizePowerUps(careers);
    ASSERT_EQ(powerUps.size(), 1u);
    EXPECT_EQ(powerUps[0].title, "FORTIFY");
    EXPECT_EQ(powerUps[0].careers, 2);
    EXPECT_EQ(powerUps[0].finished, 1);
    EXPECT_DOUBLE_EQ(powerUps[0].finishMedianMin, 15);
    // Both careers are moderate ones: the other kinds picked it first in none.
    EXPECT_DOUBLE_EQ(powerUps[0].styleMedianMin[1], 15);
    EXPECT_TRUE(std::isinf(powerUps[0].styleMedianMin[0]));
    std::ostringstream powerUpsCsv;
    WritePowerUpsCsv(powerUps, powerUpsCsv);
    EXPECT_EQ(powerUpsCsv.str(),
              "powerup,careers,finished,finish_median_min,cautious_median_min,"
              "moderate_median_min,eager_median_min\nFORTIFY,2,1,15.0,inf,15.0,inf\n");

    std::ostringstream csv;
    const std::vector<StyleFigures> styles{f};
    WriteStylesCsv(styles, csv);
    EXPECT_EQ(csv.str().substr(0, csv.str().find('\n')),
              "style,careers,finish_median_min,finish_p90_min,first_arena_min,arena10_median_min,"
              "frontier_tries_median,frontier_tries_p90,losing_streak_p90,won_battle_median_s,"
              "won_battle_p90_s,idle_after_last_kill_s,wins_with_tower_damage_percent,"
              "tower_fall_seconds_median,throw_ready_percent,quest_gold_claimed_percent");
    EXPECT_NE(csv.str().find("\nmoderate,2,15.0,inf,3.00,"), std::string::npos) << csv.str();
}

// A short career of every kind of player: quest rewards are claimed one after another, not only
// the first, and the free chests are opened.
TEST(Simulation, EveryKindOfPlayerCollectsWhatIsFree) {
    engine::Sprites::SetContentRoot(DEEPCAST_CONTENT_DIR);
    for (autoplay::Style style : autoplay::kStyles) {
        CareerLimits limits;
        limits.battles = 3;
        limits.style = style;
        const CareerRecord career = PlayCareer(21, limits);
        ASSERT_EQ(career.battles.size(), 3u) << autoplay::NameOf(style);
        EXPECT_GT(career.questGoldOffered, 0);
        // The first quests (kills, an arena, a tower or card upgrade) are done by then.
        EXPECT_GE(career.questGoldClaimed, 450) << autoplay::NameOf(style);
    }
}

// A price table of two entries: the hook's capacity and length each take one upgrade, then say
// they are at their limit. A player who keeps tapping a refused upgrade instead of throwing never
// brings a hero into the battle.
TEST(Simulation, AnUpgradeAtItsLimitIsNotTappedForever) {
    const std::filesystem::path content =
        std::filesystem::temp_directory_path() / ("deepcast_limit_" + std::to_string(getpid()));
    std::filesystem::remove_all(content);
    std::filesystem::copy(DEEPCAST_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
    nlohmann::json hook = nlohmann::json::parse(std::ifstream(content / "hook.json"));
    hook["costs"] = {5, 5};
    std::ofstream(content / "hook.json") << hook.dump();
    engine::Sprites::SetContentRoot(content.string());
    CareerLimits limits;
    limits.battles = 1;
    const CareerRecord career = PlayCareer(4, limits);
    engine::Sprites::SetContentRoot(DEEPCAST_CONTENT_DIR);
    std::filesystem::remove_all(content);
    ASSERT_EQ(career.battles.size(), 1u);
    EXPECT_GT(career.battles[0].heroes, 0);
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
        {{"--style", "bold"}, "--style needs cautious, moderate, eager or all, got 'bold'"},
        {{"--worth", "0"}, "--worth needs a whole number 1 or more, got '0'"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(deepcast::ParseSimulateOptions(c.arguments).error, c.error);
    const auto parsed = deepcast::ParseSimulateOptions(cases[0].arguments);
    EXPECT_EQ(parsed.options.runs, 4);
    EXPECT_DOUBLE_EQ(parsed.options.hours, 0.5);
    EXPECT_EQ(parsed.options.jobs, 2);
    EXPECT_EQ(parsed.options.styles, std::vector{autoplay::Style::Moderate});
    const std::vector<std::string_view> all{"--style", "all"};
    EXPECT_EQ(deepcast::ParseSimulateOptions(all).options.styles.size(), 3u);
    const std::vector<std::string_view> eager{"--style", "eager"};
    EXPECT_EQ(deepcast::ParseSimulateOptions(eager).options.styles,
              std::vector{autoplay::Style::Eager});
}
