/*
 * Loads the game's JSON content files and checks the settings that come out together with the
 * lines logged on the way. One group of tests reads the shipped files, turns each logged line into
 * a failure and checks the balance rules between the numbers. The other writes damaged files into
 * a temporary folder, loads them and compares the log lines about that path word for word, then
 * checks what was kept and what fell back to defaults. A LogCapture has to exist before the load
 * it watches, and the path returned by Write is also the prefix of the expected lines.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "Scripts/Data/BattleContent.h"
#include "Scripts/Data/ContentReader.h"
#include "Scripts/Data/GameContent.h"
#include "Scripts/Data/PowerUpContent.h"
#include "Scripts/Data/WaveContent.h"
#include "Scripts/Hero/SO/IceMageSO.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

// The lines of `log` about `file`.
std::vector<std::string> LinesAbout(const LogCapture& log, const std::string& file) {
    // Keeps the order in which the lines were logged. The tests compare the whole list, so an
    // extra, missing or reordered line fails as surely as a wrong word.
    std::vector<std::string> found;
    for (const LogLine& line : log.Lines())
        if (line.text.starts_with(file + ":")) found.push_back(line.text);
    return found;
}

// The folder name holds the process id and the test's name, so tests running at the same time
// don't overwrite each other's files.
struct ContentFileTest : ::testing::Test {
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("deepcast_content_" + std::to_string(getpid()) + "_" +
         std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));

    ContentFileTest() { std::filesystem::create_directories(folder); }
    // Removes the folder with whatever a test left in it, including subfolders and pipes.
    ~ContentFileTest() override { std::filesystem::remove_all(folder); }

    std::string Write(const std::string& name, const std::string& text) {
        // Binary mode writes the bytes exactly as given, which matters for messages that quote a
        // column. The stream is a temporary, closed at the end of its statement, so the file is
        // complete before a loader opens it. Writing the same name again replaces the text.
        const std::filesystem::path path = folder / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
};

TEST(ShippedContent, LoadsWithoutAProblemAndFitsTheStartingHook) {
    LogCapture log;
    const GameContent content = GameContent::Load(DEEPCAST_SOURCE_CONTENT_DIR);
    // Each logged line becomes a failure of its own, so a bad content file shows its problems in
    // the test output.
    for (const LogLine& line : log.Lines()) ADD_FAILURE() << line.text;

    // Every priced step of the hook and the tower has a price, each dearer than the one before.
    EXPECT_EQ(content.hook.costs.size(), kDefaultCosts.size());
    // Works together with the size check: the table is as long as the built-in one and its prices
    // never fall from one step to the next.
    EXPECT_TRUE(std::ranges::is_sorted(content.hook.costs));
    EXPECT_EQ(content.hook.costs.front(), 360);
    EXPECT_EQ(content.hook.cooldownDuration, 60);
    std::vector<HookedHero::HeroType> kinds = content.hook.heroTypes;
    // Stops the test here if the count is wrong, because the checks below use the first and last
    // kinds.
    ASSERT_EQ(kinds.size(), 4u);
    std::vector<std::string> names;
    for (const auto& kind : kinds) names.push_back(kind.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Angel", "Range Angel", "Angel Man", "Ice Golem"}));

    // Dearer kinds swim deeper: the starting 30 m hook sweeps y from -50 to -25, which holds the
    // cheapest kind's whole band, while the dearest lies mostly beyond it.
    for (std::size_t i = 1; i < kinds.size(); ++i) {
        // Compares neighbours in list order, so the kinds must be listed from cheapest to dearest,
        // each with a lower bottom edge than the one before.
        EXPECT_GT(kinds[i].price, kinds[i - 1].price) << kinds[i].name;
        EXPECT_LT(kinds[i].minLenght, kinds[i - 1].minLenght) << kinds[i].name;
    }
    // Depths are negative, so the lower edge must be at least -50. The upper edge may reach 1 m
    // above the sweep's end at -25.
    EXPECT_GE(kinds.front().minLenght, -50);
    EXPECT_LE(kinds.front().maxLenght, -25 + 1);
    // Even the top of the dearest kind's band must lie below the deepest point of the starting
    // sweep.
    EXPECT_LT(kinds.back().maxLenght, -50);
    // No token swims up to the resting hook at y = -10 (a token drifts 1 m off its band).
    for (const auto& kind : kinds) {
        // The left side is the highest point of a token: top of the band, plus 1 m of drift, plus
        // its radius. The right side is the underside of the resting hook. A band topping out at
        // -24 with radius 1 reaches -22, well below the -10.7 of a hook with radius 0.7.
        EXPECT_LT(kind.maxLenght + 1 + kind.collierRadius, -10 - content.hook.hookColliderRadius)
            << kind.name;
        // Stops on a kind with no sprite, since the next line reads through the pointer.
        ASSERT_TRUE(kind.sprite) << kind.name;
        EXPECT_TRUE(kind.sprite->image.starts_with("art/token_")) << kind.name;
    }
}

TEST_F(ContentFileTest, BrokenHookFilesReportOneLinePerProblemAndFallBack) {
    struct Case {
        const char* what;
        std::string text;
        // Written without the path, which the loop adds. The order counts: an unknown field is
        // expected before the missing or wrong one of the same kind.
        std::vector<std::string> lines;  // after "PATH: "
        // Kinds that survive the load. A bad field costs only the kind it belongs to, so the case
        // with a good Angel and a badly priced second kind expects 1.
        std::size_t kindsLeft;
        // True if the built-in price table is expected, either because the whole file is unusable
        // or because one price in it is bad.
        bool defaultCosts;
        // The token economy the file gives (25 and 7), or the built-in one it falls back to.
        int tokensPerThrow = 25;
        // Cases that leave these two out expect the file's own values, so they also check that a
        // problem elsewhere doesn't disturb them.
        int tokensPerKill = 7;
    };
    // A complete, valid kind. Cases about other fields use it so that the kind itself adds no log
    // line.
    const std::string angel =
        R"({"name": "Angel", "price": 10, "heroCount": 3, "minLenght": -34, "maxLenght": -24,
            "collierRadius": 1, "sprite": {"image": "art/token_angel.png", "pixelsPerUnit": 107}})";
    // Wraps the given kinds in an otherwise valid file. Text passed as more must end in a comma
    // and comes after the good fields, so a field named there appears twice and the later value is
    // the one read. That is how a case spoils cooldownDuration or tokensPerThrow without building
    // its own file.
    auto file = [&](const std::string& kinds, const std::string& more = "") {
        return R"({"token": 0, "totalGain": 50, "cooldownDuration": 60, "hookColliderRadius": 0.7,
                   "costs": [120, 151, 197], "tokensPerThrow": 25, "tokensPerKill": 7, )" +
               more + R"("heroTypes": [)" + kinds + "]}";
    };
    // 80 kinds of three tokens each (a count of 2.5 gives three).
    std::string crowd;
    // 80 kinds of 3 tokens make 240, over the limit of 200. Whole kinds are kept from the front:
    // 66 of them give 198 tokens and one more would give 201, so the last 14 go.
    for (int i = 0; i < 80; ++i)
        crowd += std::string(i ? ", " : "") + R"({"name": "Angel", "price": 10, "heroCount": 2.5,
            "minLenght": -34, "maxLenght": -24, "collierRadius": 1,
            "sprite": {"image": "art/token_angel.png", "pixelsPerUnit": 107}})";
    const std::vector<Case> cases = {
        {"a cut-off file",
         R"({"token": 0,)",
         {"not valid JSON: parse error at line 1, column 13: syntax error while parsing object key "
          "- "
          "unexpected end of input; expected string literal; using the built-in defaults"},
         0,
         true,
         kDefaultTokensPerThrow,
         kDefaultTokensPerKill},
        {"an empty file",
         "",
         {"not valid JSON: parse error at line 1, column 1: syntax error while parsing value - "
          "unexpected end of input; expected '[', '{', or a literal; using the built-in defaults"},
         0,
         true,
         kDefaultTokensPerThrow,
         kDefaultTokensPerKill},
        {"a list at the top",
         "[1, 2]",
         {"expected an object at the top level, got array; using the built-in defaults"},
         0,
         true,
         kDefaultTokensPerThrow,
         kDefaultTokensPerKill},
        {"a price in words",
         file(angel + R"(, {"name": "Range Angel", "price": "ten", "heroCount": 2,
            "minLenght": -44, "maxLenght": -32, "collierRadius": 1,
            "sprite": {"image": "art/token_range_angel.png", "pixelsPerUnit": 107}})"),
         {"heroTypes[1].price: expected an integer from 0 to 100000000, got \"ten\"; this token "
          "kind "
          "is left out"},
         1,
         false},
        {"an upside-down band",
         file(R"({"name": "Angel", "price": 10, "heroCount": 3,
            "minLenght": -24, "maxLenght": -34, "collierRadius": 1,
            "sprite": {"image": "art/token_angel.png", "pixelsPerUnit": 107}})"),
         {"heroTypes[0].maxLenght: must not be below minLenght (-24), got -34; this token kind is "
          "left out"},
         0,
         false},
        {"a corrected spelling",
         file(R"({"name": "Angel", "price": 10, "heroCount": 3,
            "minLength": -34, "maxLenght": -24, "collierRadius": 1,
            "sprite": {"image": "art/token_angel.png", "pixelsPerUnit": 107}})"),
         {"heroTypes[0].minLength: unknown field, ignored",
          "heroTypes[0].minLenght: missing; this token kind is left out"},
         0,
         false},
        {"control characters and a line separator in what is quoted",
         file(R"({"name": "Angel", "price": "\u001b[2J\u2028INFO\tfake", "heroCount": 3,
            "minLenght": -34, "maxLenght": -24, "collierRadius": 1, "\u001b]0;x\u0007": 1,
            "sprite": {"image": "art/token_angel.png", "pixelsPerUnit": 107}})"),
         {R"(heroTypes[0].\x1b]0;x\x07: unknown field, ignored)",
          R"(heroTypes[0].price: expected an integer from 0 to 100000000, got "\u001b[2J\u2028INFO\tfake"; this token kind is left out)"},
         0,
         false},
        {"a token kind without a picture",
         file(R"({"name": "Angel", "price": 10, "heroCount": 3,
            "minLenght": -34, "maxLenght": -24, "collierRadius": 1})"),
         {"heroTypes[0].sprite: missing; this token kind is left out"},
         0,
         false},
        {"a bad price in the table",
         R"({"token": 0, "totalGain": 50, "cooldownDuration": 60, "hookColliderRadius": 0.7,
             "costs": [120, 151, -5], "tokensPerThrow": 25, "tokensPerKill": 7,
             "heroTypes": [)" +
             angel + "]}",
         {"costs[2]: expected an integer from 0 to 100000000, got -5; using the default price "
          "table"},
         1,
         true},
        {"a negative countdown",
         file(angel, R"("cooldownDuration": -1, )"),
         {"cooldownDuration: expected a number from 0 to 86400, got -1; using 60"},
         1,
         false},
        {"a negative throw price step",
         file(angel, R"("tokensPerThrow": -10, )"),
         {"tokensPerThrow: expected an integer from 0 to 100000000, got -10; using 10"},
         1,
         false,
         kDefaultTokensPerThrow},
        {"a field no screen could show",
         file(crowd),
         {"heroTypes: 240 tokens in all, more than the 200 a screen of water can show; the last "
          "14 kinds are left out"},
         66,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one file name, so each replaces the file of the case before.
        const std::string path = Write("hook.json", c.text);
        // A new capture for each case, because the path is the same and older lines would
        // otherwise be counted again.
        LogCapture log;
        const HookSettings hook = GameContent::LoadHook(path);
        std::vector<std::string> expected;
        // Adds the prefix that LinesAbout looks for, so whole lines are compared.
        for (const std::string& line : c.lines) expected.push_back(path + ": " + line);
        EXPECT_EQ(LinesAbout(log, path), expected);
        EXPECT_EQ(hook.heroTypes.size(), c.kindsLeft);
        // One bad price drops the whole table: the case with -5 in third place doesn't keep 120
        // and 151.
        if (c.defaultCosts)
            EXPECT_EQ(hook.costs, std::vector<int>(kDefaultCosts.begin(), kDefaultCosts.end()));
        else
            EXPECT_EQ(hook.costs, (std::vector<int>{120, 151, 197}));
        // The same in each case because the file's value and the built-in default are both 60,
        // also after the -1 is refused.
        EXPECT_EQ(hook.cooldownDuration, 60);
        EXPECT_EQ(hook.tokensPerThrow, c.tokensPerThrow);
        EXPECT_EQ(hook.tokensPerKill, c.tokensPerKill);
    }
}

// Files that once crashed or hung the start: each gives one short line and the built-in defaults.
TEST_F(ContentFileTest, UnusableFilesGiveOneShortLineAndTheDefaults) {
    using Path = std::filesystem::path;
    // Returns a maker that holds its own copy of the bytes, since it runs in the loop long after
    // the argument is gone.
    auto text = [](std::string bytes) {
        return [bytes](const Path& p) { std::ofstream(p, std::ios::binary) << bytes; };
    };
    // The top-level object and the list under "costs" take two of the levels allowed.
    std::string deepField = "costs";
    // The list under costs is level 2, so each added [0] goes one level deeper. With the limit of
    // 32 the loop adds 31 of them and names level 33, the first one too deep, although the file
    // nests 100000.
    for (int level = 2; level <= ContentReader::kMaxDepth; ++level) deepField += "[0]";
    const struct {
        const char* what;
        // Makes whatever should stand at the path. A function is needed instead of text because
        // two cases create a folder and a pipe.
        std::function<void(const Path&)> make;
        // The middle of the expected line; the loop puts the path before it and the note about the
        // defaults after it. The huge file holds 2 MB of spaces against a limit of 1024 KB, and
        // the long token must be quoted only in part to keep its line short.
        std::string line;
    } cases[] = {
        {"a number out of range", text(R"({"heroTypes": [{"name": "Angel"}, {"price": 1e999}]})"),
         "heroTypes[1].price: not valid JSON: number overflow parsing '1e999'"},
        {"a deep nesting",
         text(R"({"costs": )" + std::string(100000, '[') + std::string(100000, ']') + "}"),
         deepField + ": nested deeper than 32 levels"},
        {"a folder", [](const Path& p) { std::filesystem::create_directory(p); },
         "is a folder, not a file"},
        {"a pipe", [](const Path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
         "is not a plain file"},
        {"a huge file", text("[" + std::string(2 << 20, ' ') + "]"), "is larger than 1024 KB"},
        {"a long broken token", text(R"({"token": tru)" + std::string(100000, 'e')),
         "not valid JSON: parse error at line 1, column 15: syntax error while parsing object - "
         "invalid literal; last read: '\"token\": truee'; expected '}'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Path path = folder / "hook.json";
        // Clears what the last case left. A stream can't write over a folder, and opening the
        // leftover pipe for writing would wait for a reader that never comes.
        std::filesystem::remove_all(path);
        c.make(path);
        LogCapture log;
        const HookSettings hook = GameContent::LoadHook(path.string());
        // Exactly one line per case: the loader gives up on the file at the first problem of this
        // sort and doesn't go on to report its fields.
        EXPECT_EQ(LinesAbout(log, path.string()),
                  (std::vector<std::string>{path.string() + ": " + c.line +
                                            "; using the built-in defaults"}));
        // The built-in defaults have prices and a countdown but no token kinds.
        EXPECT_TRUE(hook.heroTypes.empty());
        EXPECT_EQ(hook.costs, std::vector<int>(kDefaultCosts.begin(), kDefaultCosts.end()));
        EXPECT_EQ(hook.cooldownDuration, 60);
    }
}

TEST_F(ContentFileTest, BrokenSettingsKeepTheSafeWallet) {
    // Two bad fields around a good one. Each is judged alone, so xp keeps its 3 while gold and
    // energy become 0. The 2.5 is refused here and not rounded, unlike a kind's heroCount in the
    // hook file.
    const std::string path = Write("settings.json", R"({"wallet": {"gold": "lots", "xp": 3,
                                                          "energy": 2.5}})");
    LogCapture log;
    const WalletSettings wallet = GameContent::LoadWallet(path);
    EXPECT_EQ(
        LinesAbout(log, path),
        (std::vector<std::string>{
            path + ": wallet.gold: expected an integer from 0 to 100000000, got \"lots\"; using 0",
            path + ": wallet.energy: expected an integer from 0 to 100000000, got 2.5; using 0"}));
    EXPECT_EQ(wallet.gold, 0);
    EXPECT_EQ(wallet.xp, 3);
    EXPECT_EQ(wallet.energy, 0);
}

TEST_F(ContentFileTest, PlaysEnergyPriceIsZeroUnlessTheSettingsNameAGoodOne) {
    struct Case {
        // Put into the file as raw JSON text, so a case can give a number or, with its own quotes,
        // a string. A null pointer leaves the field out, which is allowed and logs nothing.
        const char* price;  // the field as written, or nothing
        int expected;
        std::string line;   // the error, if any
    };
    // 101 is the first value above the range, and it becomes 0 and not the nearest allowed 100.
    const Case cases[] = {
        {nullptr, 0, ""},
        {"7", 7, ""},
        {"0", 0, ""},
        {"101", 0, "playEnergyPrice: expected an integer from 0 to 100, got 101; using 0"},
        {"-2", 0, "playEnergyPrice: expected an integer from 0 to 100, got -2; using 0"},
        {"\"five\"", 0,
         "playEnergyPrice: expected an integer from 0 to 100, got \"five\"; using 0"}};
    for (const Case& c : cases) {
        // The null of the first case is replaced by a word, since it can't be printed as text.
        SCOPED_TRACE(c.price ? c.price : "absent");
        // Carries its own trailing comma because the wallet object always follows. For the absent
        // case it is empty and the JSON stays valid.
        const std::string price = c.price ? std::string(R"("playEnergyPrice": )") + c.price + "," : "";
        const std::string path =
            Write("settings.json", "{" + price + R"("wallet": {"gold": 1, "xp": 0, "energy": 0}})");
        LogCapture log;
        const WalletSettings wallet = GameContent::LoadWallet(path);
        EXPECT_EQ(wallet.playEnergyPrice, c.expected);
        // An empty line in the table means that no log line about the file is expected, not an
        // empty one.
        EXPECT_EQ(LinesAbout(log, path), c.line.empty() ? std::vector<std::string>{}
                                                        : std::vector<std::string>{path + ": " + c.line});
    }
}

TEST_F(ContentFileTest, MissingFilesFallBackToDefaults) {
    LogCapture log;
    // The folder named here is never created, so the load finds none of its files.
    const GameContent content = GameContent::Load((folder / "nowhere").string());
    // A missing file gives one line, not one for each field it would have held. One of the two is
    // the hook file's, checked below.
    EXPECT_EQ(log.Lines().size(), 2u);
    const std::string hookPath = (folder / "nowhere" / "hook.json").string();
    EXPECT_TRUE(log.Contains(hookPath +
                             ": cannot be read (No such file or directory); using the built-in "
                             "defaults"));
    EXPECT_EQ(content.wallet.gold, 0);
    EXPECT_TRUE(content.hook.heroTypes.empty());
    EXPECT_EQ(content.hook.costs.size(), kDefaultCosts.size());
}

TEST(ShippedContent, BattleNumbersLoadAndFollowTheDesign) {
    LogCapture log;
    const BattleSettings battle =
        BattleSettings::Load(std::string(DEEPCAST_SOURCE_CONTENT_DIR) + "/battle.json");
    for (const LogLine& line : log.Lines()) ADD_FAILURE() << line.text;

    for (const char* name : {"Angel", "Range Angel", "Angel Man", "Ice Golem"})
        EXPECT_TRUE(battle.Hero(name)) << name;
    // The Ice Golem must be loaded as its own class. The cast gives null for a plain hero, which
    // would fail the check.
    EXPECT_TRUE(dynamic_cast<const IceMageSO*>(battle.Hero("Ice Golem").get()));
    EXPECT_TRUE(battle.Hero("Angel Man")->isAreaOfEffect);
    ASSERT_EQ(battle.enemies.size(), 3u);
    for (const auto& kind : battle.enemies) {
        // Levels 0 to 12 make 13 entries. The size is asserted first because the checks below read
        // levels[0].
        ASSERT_EQ(kind.levels.size(), 13u) << kind.name;
        // Asks through the lookup by name and level, so a list with the right length but wrong or
        // shuffled levels still fails.
        for (int level = 0; level <= 12; ++level)
            EXPECT_EQ(battle.Enemy(kind.name, level)->enemyLevel, level);
        // A first-arena enemy takes two or three Angel hits; an Angel survives a handful of its.
        const int angelHits = (kind.levels[0]->GetEnemyHealth() + 34) / 35;
        // The sum above divides the health by 35 and rounds up: 80 gives 114 / 35 = 3 hits, while
        // 70 gives 2. Together the two limits allow a health from 36 to 175.
        EXPECT_GE(angelHits, 2) << kind.name;
        EXPECT_LE(angelHits, 5) << kind.name;
        // The Angel's health must be at least four times the damage of one first-level enemy hit.
        EXPECT_GE(battle.Hero("Angel")->maxHealth / kind.levels[0]->GetEnemyDamage(), 4)
            << kind.name;
    }
    // At least as many win rewards as there are enemy levels checked above.
    EXPECT_GE(battle.arenaWinReward.size(), 13u);
    EXPECT_TRUE(std::is_sorted(battle.powerUpLevel.begin(), battle.powerUpLevel.end()));
    EXPECT_GT(battle.tower->maxHealth, 0);
}

TEST_F(ContentFileTest, BrokenBattleFilesReportEachProblemAndKeepTheRest) {
    // The one good hero entry. It must survive although its neighbours in the list are dropped.
    const std::string angel =
        R"({"heroName": "Angel", "heroImage": {"image": "a.png", "pixelsPerUnit": 100},
            "attackType": "Melee", "isAreaOfEffect": false, "maxHealth": 100, "damage": 10,
            "range": 1, "moveSpeed": 2, "cooldown": 1})";
    // Puts a problem into most sections at once, to show that one doesn't stop the reading of the
    // next. The tower is good and must come through unchanged.
    const std::string path = Write(
        "battle.json",
        R"({"heroes": [)" + angel +
            R"(, {"heroName": "Ice Golem", "heroImage": {"image": "g.png", "pixelsPerUnit": 100},
                 "attackType": "Ranged", "isAreaOfEffect": "no", "maxHealth": 100, "damage": 10,
                 "range": 1, "moveSpeed": 2, "cooldown": 1, "freezeDuration": 3}, 7],
              "enemies": [{"enemyName": "Skeleton", "enemyImage": {"image": "s.png",
                 "pixelsPerUnit": 100}, "attackType": "Melee", "isAreaOfEffect": false,
                 "maxHealth": 80, "damage": 45, "range": 1, "moveSpeed": 1, "cooldown": 1,
                 "levels": [0, -1]}],
              "tower": {"maxHealth": 1500, "baseUpgradeCost": 100},
              "powerUpLevel": [5, 0],
              "arenaWinReward": "many", "killBonusGold": -5})");
    LogCapture log;
    const BattleSettings battle = BattleSettings::Load(path);
    // One bad level, -1, drops the whole Skeleton kind. A bad entry in powerUpLevel instead keeps
    // the numbers before it, so [5, 0] becomes [5]. The line about having no enemies comes last,
    // after the other sections have been reported.
    EXPECT_EQ(
        LinesAbout(log, path),
        (std::vector<std::string>{
            path + ": heroes[1].isAreaOfEffect: expected true or false, got \"no\"; this "
                   "hero kind is left out",
            path + ": heroes[2]: expected an object, got 7; this hero kind is left out",
            path + ": enemies[0].levels[1]: expected an integer from 0 to 1000, got -1; "
                   "this enemy kind is left out",
            path + ": powerUpLevel[1]: expected an integer from 1 to 100000000, got 0; "
                   "using [5]",
            path + ": arenaWinReward: expected a list of integers, got \"many\"; using [0]",
            path + ": killBonusGold: expected an integer from 0 to 100000000, got -5; using 5",
            path + ": enemies: no enemy kind can be used; using the built-in ones"}));
    // Asserted before heroes[0] is read.
    ASSERT_EQ(battle.heroes.size(), 1u);
    EXPECT_EQ(battle.heroes[0]->heroName, "Angel");
    // Skeleton was the only kind in the file and it was dropped, so three built-in kinds take its
    // place and not an empty list.
    EXPECT_EQ(battle.enemies.size(), 3u) << "the shipped enemies, so the battle can end";
    EXPECT_EQ(battle.tower->maxHealth, 1500);
    EXPECT_EQ(battle.powerUpLevel, std::vector<int>{5});
    // A value that isn't a list at all leaves a single reward of 0, so the list is never empty
    // here.
    EXPECT_EQ(battle.arenaWinReward, std::vector<int>{0});
    EXPECT_EQ(battle.killBonusGold, kDefaultKillBonusGold);
}

// Whatever is wrong with battle.json, a battle has heroes the hook's tokens name, enemies of
// every level the waves call for and a tower, so it can end.
TEST_F(ContentFileTest, ADamagedBattleFileStillGivesBothSidesAndATower) {
    // From nothing at all, through a cut-off object and a wrong top level, to sections of the
    // wrong type and entries with no usable fields.
    const std::string cases[] = {"", "{", "[]", R"({"heroes": 7, "enemies": [], "tower": 1})",
                                 R"({"heroes": [{"heroName": 3}], "enemies": [{}]})"};
    // The shipped hook supplies the names that the damaged battle must still answer to, as a
    // caught token is matched to a hero by name.
    const GameContent shipped = GameContent::Load(DEEPCAST_SOURCE_CONTENT_DIR);
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        const BattleSettings battle = BattleSettings::Load(Write("battle.json", text));
        for (const auto& type : shipped.hook.heroTypes)
            EXPECT_TRUE(battle.Hero(type.name)) << type.name;
        // Created after the battle is loaded, so its expected complaints aren't captured. Only
        // lines logged while loading the waves count as failures.
        LogCapture log;
        // Loads the shipped waves against the fallback battle: a wave asking for an enemy kind or
        // level that the fallback lacks would log a line. The callback answers each name with an
        // empty template, since nothing is spawned here.
        const WaveSettings waves =
            WaveSettings::Load(DEEPCAST_SOURCE_CONTENT_DIR "/waves.json", battle,
                               [](const std::string&) { return Template([](GameObject&) {}); });
        for (const LogLine& line : log.Lines()) ADD_FAILURE() << line.text;
        // Asserted because the next line reads the tower's health through the pointer.
        ASSERT_TRUE(battle.tower);
        EXPECT_GT(battle.tower->maxHealth, 0);
    }
}

}  // namespace

namespace {

TEST(ShippedContent, PowerUpsAndPassagesLoadAndOfferEveryCardKind) {
    LogCapture log;
    const PowerUpSettings powerUps =
        PowerUpSettings::Load(std::string(DEEPCAST_SOURCE_CONTENT_DIR) + "/powerups.json");
    const PassageSettings passages =
        PassageSettings::Load(std::string(DEEPCAST_SOURCE_CONTENT_DIR) + "/passages.json");
    for (const LogLine& line : log.Lines()) ADD_FAILURE() << line.text;

    std::vector<UpgradeType> kinds;
    for (const UpgradeConfig& so : powerUps.powerUps) {
        kinds.push_back(so->upgradeType);
        // Both pictures are needed: a card with only an icon or only a background fails.
        EXPECT_TRUE(so->upgradeIcon && so->upgradeBg) << so->upgradeName;
        EXPECT_FALSE(so->upgradeDescription.empty()) << so->upgradeName;
    }
    // A kind listed more than once comes up more often; every kind is listed.
    std::sort(kinds.begin(), kinds.end());
    // Unique removes only neighbouring repeats, which is why the list is sorted first.
    kinds.erase(std::unique(kinds.begin(), kinds.end()), kinds.end());
    // Sorting puts the kinds in the order of their enum values, so the expected list has to follow
    // that order. EpicHeroCount isn't in it, because the loader leaves that kind out.
    EXPECT_EQ(kinds,
              (std::vector<UpgradeType>{UpgradeType::TowerHealth, UpgradeType::HookLenght,
                                        UpgradeType::HookStrenght, UpgradeType::DamageUpgrade,
                                        UpgradeType::HealthUpgrade, UpgradeType::TokenAdd}));
    // With an empty list the loop below would pass without checking anything.
    ASSERT_FALSE(passages.passages.empty());
    // In the water the starting hook sweeps (y from -50 to -25), inside the 18 m view.
    for (const auto& passage : passages.passages) {
        EXPECT_GT(passage.position.y, -50);
        EXPECT_LT(passage.position.y, -25);
        // Half of the 18 m view is 9, so a limit of 8 keeps the centre of a passage at least 1 m
        // from either side.
        EXPECT_LT(std::abs(passage.position.x), 8);
        EXPECT_GT(passage.amount, 0);
    }
}

TEST_F(ContentFileTest, BrokenPowerUpAndPassageEntriesAreReportedAndLeftOut) {
    const std::string sprite = R"({"image": "art/card.png", "pixelsPerUnit": 100})";
    // The amount goes in without quotes, so -3 arrives as a number out of range and not as text.
    // The rest of the card is valid, which leaves one problem per card at most.
    auto card = [&](const std::string& kind, const std::string& amount) {
        return R"({"upgradeType": ")" + kind + R"(", "upgradeIcon": )" + sprite +
               R"(, "upgradeBg": )" + sprite +
               R"(, "upgradeName": "N", "upgradeDescription": "D", "amount": )" + amount + "}";
    };
    // Only the first of the four cards is good. The others have a kind that does nothing in
    // battle, a kind that doesn't exist and an amount below zero.
    const std::string powerUps =
        Write("powerups.json", R"({"powerUps": [)" + card("TokenAdd", "50") + ", " +
                                   card("EpicHeroCount", "1") + ", " + card("Tokens", "5") + ", " +
                                   card("TowerHealth", "-3") + "]}");
    // The gates share one valid name, amount, sprite and position, so a case can go wrong only in
    // its kind or colour.
    auto gate = [&](const std::string& kind, const std::string& colour) {
        return R"({"passageName": "P", "passageType": ")" + kind +
               R"(", "amount": 10, "passageColor": ")" + colour + R"(", "passageSprite": )" +
               sprite + R"(, "x": 1, "y": -30})";
    };
    // The first gate is good, the second has a kind passages don't support and the third names its
    // colour in words.
    const std::string passages =
        Write("passages.json", R"({"passages": [)" + gate("HealthUpgrade", "#5ee07a") + ", " +
                                   gate("DamageUpgrade", "#ffffff") + ", " +
                                   gate("HealthUpgrade", "green") + "]}");
    // One capture serves the three loads in this test. Their paths differ, so LinesAbout can still
    // tell the lines apart.
    LogCapture log;
    const PowerUpSettings loaded = PowerUpSettings::Load(powerUps);
    const PassageSettings placed = PassageSettings::Load(passages);
    // The number in brackets is the entry's place in the file, so it isn't shifted by entries
    // already left out.
    EXPECT_EQ(LinesAbout(log, powerUps),
              (std::vector<std::string>{
                  powerUps + ": powerUps[1].upgradeType: EpicHeroCount does nothing in battle; "
                             "this power-up is left out",
                  powerUps + ": powerUps[2].upgradeType: unknown kind \"Tokens\"; this power-up "
                             "is left out",
                  powerUps + ": powerUps[3].amount: expected an integer from 0 to 100000000, got "
                             "-3; this power-up is left out"}));
    EXPECT_EQ(LinesAbout(log, passages),
              (std::vector<std::string>{
                  passages + ": passages[1].passageType: only HealthUpgrade passages exist; this "
                             "passage is left out",
                  passages + ": passages[2].passageColor: expected \"#rrggbb\" or \"#rrggbbaa\", "
                             "got \"green\"; this passage is left out"}));
    ASSERT_EQ(loaded.powerUps.size(), 1u);
    // The amount of 50 shows that the card kept is the first one, TokenAdd.
    EXPECT_EQ(loaded.powerUps[0]->amount, 50);
    ASSERT_EQ(placed.passages.size(), 1u);
    // The six digits of the text are read as red, green and blue, the same as the hex number given
    // here.
    EXPECT_EQ(placed.passages[0].passageColor, Color::Hex(0x5ee07a));
    EXPECT_EQ(placed.passages[0].position, (Vec2{1, -30}));

    // Nothing to offer is said once, and the panel then never opens.
    const std::string empty = Write("none.json", R"({"powerUps": []})");
    // A valid file with an empty list isn't replaced by built-in cards: the result stays empty and
    // one line says what follows from that.
    EXPECT_TRUE(PowerUpSettings::Load(empty).powerUps.empty());
    EXPECT_EQ(LinesAbout(log, empty),
              std::vector<std::string>{
                  empty + ": powerUps: no power-up to offer; the power-up panel never opens"});
}

}  // namespace
