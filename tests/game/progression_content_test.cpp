/*
 * Checks how chest and quest settings are read from JSON, for the shipped content as well as for
 * faulty files. The shipped files must load without a single log line. For the faults, a test
 * writes a small file into a temporary folder, starts a log capture, loads the file and compares
 * both the exact messages and the settings that remain. The capture has to exist before the load,
 * or the messages would be missed.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Scripts/Data/ChestContent.h"
#include "Scripts/Data/QuestContent.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

// Gives each test a folder of its own, made before the test body and removed with its contents
// afterwards, also when an expectation fails.
struct ProgressionContentTest : ::testing::Test {
    // The process id and the test name are both part of the folder's name, so tests running side
    // by side in several processes do not overwrite each other's files.
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("deepcast_progression_" + std::to_string(getpid()) + "_" +
         std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));

    ProgressionContentTest() { std::filesystem::create_directories(folder); }
    ~ProgressionContentTest() override { std::filesystem::remove_all(folder); }

    // Returns the full path as text, the same text the loaders put at the front of their messages.
    // Writing a name again replaces the old contents.
    std::string Write(const std::string& name, const std::string& text) {
        const std::filesystem::path path = folder / name;
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete before a loader opens it. Binary mode keeps the text byte for byte.
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
    // Keeps the messages and drops their levels, so that a whole log can be compared with a list
    // of strings, order and number included.
    static std::vector<std::string> Texts(const LogCapture& log) {
        std::vector<std::string> texts;
        for (const LogLine& line : log.Lines()) texts.push_back(line.text);
        return texts;
    }
};

TEST(ShippedProgression, ChestsAndQuestsLoadWithoutAProblem) {
    LogCapture log;
    // The folder comes from a macro that the build must define as a string literal.
    const std::string folder = DEEPCAST_SOURCE_CONTENT_DIR;
    const ChestSettings chests = ChestSettings::Load(folder + "/chests.json");
    const QuestSettings quests = QuestSettings::Load(folder + "/quests.json");
    // Any line at all counts as a failure, whatever its level, and its text becomes the failure
    // message.
    for (const LogLine& line : log.Lines()) ADD_FAILURE() << line.text;

    for (const auto* list :
         {&chests.cardboardGoldPossibilities, &chests.cardboardEnergyPossibilities,
          &chests.goldBoxGoldPossibilities, &chests.goldBoxEnergyPossibilities,
          &chests.legendaryBoxGoldPossibilities, &chests.legendaryBoxEnergyPossibilities})
        EXPECT_FALSE(list->empty());
    // A whole career of quests, each type throughout, no advert quests.
    EXPECT_GE(quests.quests.size(), 40u);
    // The loader accepts an advert quest and merely logs a line about it, so the table itself is
    // checked too.
    for (const Quest& quest : quests.quests) EXPECT_NE(quest.Type, QuestType::AdsWatch);
}

TEST_F(ProgressionContentTest, ABadQuestEndsTheTableWhereItStands) {
    struct Case {
        const char* quest;
        std::string line;
    };
    const std::string file = (folder / "quests.json").string();
    // One case for each way a quest can fail: a number out of range, an unknown type, a missing
    // field and an entry that is no object. The faulty quest is always the second of three, hence
    // quests[1] in every message.
    const Case cases[] = {
        {R"({"type": "Kill", "target": 0, "reward": 5})",
         file + ": quests[1].target: expected an integer from 1 to 100000000, got 0; the quest "
                "table ends before this quest"},
        {R"({"type": "Kil", "target": 3, "reward": 5})",
         file + ": quests[1].type: expected Kill, ArenaLevel, TowerUpgrade, AdsWatch or "
                "UpgradeCard, got \"Kil\"; the quest table ends before this quest"},
        {R"({"type": "Kill", "target": 3})",
         file + ": quests[1].reward: missing; the quest table ends before this quest"},
        {R"(7)", file + ": quests[1]: expected an object, got 7; the quest table ends before "
                        "this quest"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quest);
        // Puts the case between two good quests. The one before it must survive, the one after it
        // must not.
        Write("quests.json", std::string(R"({"quests": [{"type": "ArenaLevel", "target": 2, )") +
                                 R"("reward": 90}, )" + c.quest +
                                 R"(, {"type": "Kill", "target": 5, "reward": 1}]})");
        LogCapture log;
        const QuestSettings settings = QuestSettings::Load(file);
        EXPECT_EQ(Texts(log), std::vector<std::string>{c.line});
        // Dropping only the bad quest would move the third from index 2 to index 1, so the table
        // is cut off instead.
        ASSERT_EQ(settings.quests.size(), 1u) << "the quests after it keep their places";
        EXPECT_EQ(settings.quests[0].Type, QuestType::ArenaLevel);
        EXPECT_EQ(settings.quests[0].target, 2);
        EXPECT_EQ(settings.quests[0].reward, 90);
    }

    // Unlike the faults above, this type is valid: the quest stays in the table and is only
    // reported.
    Write("quests.json", R"({"quests": [{"type": "AdsWatch", "target": 1, "reward": 5}]})");
    LogCapture log;
    EXPECT_EQ(QuestSettings::Load(file).quests.size(), 1u);
    EXPECT_EQ(Texts(log), std::vector<std::string>{
                              file + ": quests[0].type: the game has no adverts, so this quest "
                                     "never advances"});
}

TEST_F(ProgressionContentTest, ABadAmountListStaysEmptyAndTheOthersLoad) {
    // Five things are wrong here: the interval is below its minimum, one list is empty, two hold
    // an unusable amount and the energy list of the legendary box is absent.
    const std::string file = Write("chests.json", R"({
        "freeChestIntervalSeconds": 0,
        "cardboardGoldPossibilities": [10, 20],
        "cardboardEnergyPossibilities": [],
        "goldBoxGoldPossibilities": [5, -3],
        "goldBoxEnergyPossibilities": [1.5],
        "legendaryBoxGoldPossibilities": [999]
    })");
    LogCapture log;
    const ChestSettings chests = ChestSettings::Load(file);
    const std::string drop = "; this list stays empty and its chest pays the other kind";
    // The whole log is compared, so each fault must be reported exactly once and in this order,
    // and a fault in one list must not stop the reading of the next.
    EXPECT_EQ(Texts(log),
              (std::vector<std::string>{
                  file +
                      ": freeChestIntervalSeconds: expected an integer from 1 to 31622400, got "
                      "0; using 86400",
                  file +
                      ": cardboardEnergyPossibilities: expected a list of 1 to 1000 amounts, "
                      "got []" +
                      drop,
                  file +
                      ": goldBoxGoldPossibilities[1]: expected an integer from 1 to "
                      "100000000, got -3" +
                      drop,
                  file +
                      ": goldBoxEnergyPossibilities[0]: expected an integer from 1 to "
                      "100000000, got 1.5" +
                      drop,
                  file + ": legendaryBoxEnergyPossibilities: missing" + drop}));
    EXPECT_EQ(chests.cardboardGoldPossibilities, (std::vector<int>{10, 20}));
    EXPECT_TRUE(chests.cardboardEnergyPossibilities.empty());
    // The 5 in front of the -3 is a usable amount, but one bad entry empties the whole list.
    EXPECT_TRUE(chests.goldBoxGoldPossibilities.empty());
    EXPECT_EQ(chests.legendaryBoxGoldPossibilities, std::vector<int>{999});
    // A rejected interval falls back to one day, the 86400 seconds named in the message.
    EXPECT_EQ(chests.freeChestIntervalSeconds, 24 * 60 * 60);
}

}  // namespace
