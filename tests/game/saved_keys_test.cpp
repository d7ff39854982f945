/*
 * Checks how damaged saved values are found, reported and replaced. The first test puts one value
 * at a time through the domain check and looks at the store, the log and the list of reset keys.
 * The second turns such a list into notices, and the last follows the whole path, from bad values
 * in the store through the check and the wallet to the notices on screen.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "Scripts/Data/DataManager.h"
#include "Scripts/Data/SavedKeys.h"
#include "engine/core/Log.h"

using namespace engine;
using game_test::GameTest;

namespace {

using Kind = SaveStore::Kind;

// Each saved key's domain: what the game can reach reads as it is, anything else as absent.
TEST(SavedKeys, ValuesOutsideTheirKeysDomainAreSetAside) {
    // One column of doubles serves both kinds, since a double holds any int exactly; the kind
    // decides which setter stores it.
    struct Case {
        std::string key;
        Kind kind;
        double value;
        bool kept;
    };
    // Many keys come in pairs around a limit: Gold keeps 0 and loses -1, Length keeps 30 and loses
    // 0. The kind counts as well: Gold 400 is lost as a float, and QuestProgress3 is lost as an
    // int though 1.5 passes as a float.
    const Case cases[] = {
        {"Gold", Kind::Int, 0, true},
        {"Gold", Kind::Int, -1, false},
        {"Gold", Kind::Float, 400, false},
        {"Energy", Kind::Int, INT_MAX, true},
        {"XP", Kind::Int, INT_MIN, false},
        {"Length", Kind::Int, 30, true},
        {"Length", Kind::Int, 0, false},
        {"Angel_Damage", Kind::Int, 40, true},
        {"Angel_Damage", Kind::Int, -1, false},
        {"Ice Golem_Health", Kind::Int, 0, false},
        {"Tower_Health", Kind::Int, 1, true},
        {"Tower_Health", Kind::Int, -100, false},
        {"Tower_UpgradeCost", Kind::Int, 0, false},
        {"Angel_UpgradeCost", Kind::Int, -40, false},
        {"WaveIndex", Kind::Int, 12, true},
        {"WaveIndex", Kind::Int, -1, false},
        {"Tutorial", Kind::Int, 1, true},
        {"Quest3", Kind::Int, 1, true},
        {"Quest3", Kind::Int, 2, false},
        {"QuestProgress3", Kind::Float, 1.5, true},
        {"QuestProgress3", Kind::Float, -0.5, false},
        {"QuestProgress3", Kind::Float, INFINITY, false},
        {"QuestProgress3", Kind::Int, 1, false},
        {"totalKill", Kind::Int, -3, false},
        {"GoldBox_FreeAt", Kind::Int, 100'086'400, true},
        {"GoldBox_FreeAt", Kind::Int, -1, false},
        {"demo.presses", Kind::Int, -7, true},  // not the game's: left alone
        {"QuestLog", Kind::Int, -7, true},      // no index after "Quest"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key + " " + std::to_string(c.value));
        // A store for each case, so the reset list can name only that case's key.
        SaveStore store;
        if (c.kind == Kind::Int)
            store.SetInt(c.key, static_cast<int>(c.value));
        else
            store.SetFloat(c.key, static_cast<float>(c.value));
        // Capture begins after the value is written, so the one line expected for a bad value
        // comes from the check.
        LogCapture log;
        CheckSavedValues(store);
        EXPECT_EQ(store.HasKey(c.key), c.kept);
        EXPECT_EQ(log.Lines().size(), c.kept ? 0u : 1u);
        EXPECT_EQ(store.TakeResetKeys(), c.kept ? std::vector<std::string>{}
                                                : std::vector<std::string>{c.key});
    }
}

// Both hero keys fold into one notice, and an unknown key gives none. Gold comes first though a
// hero key leads the input, so the order is not that of the keys.
TEST(SavedKeys, TheNoticesNameEachThingResetOnce) {
    EXPECT_EQ(DamagedValuesNotices({"Angel_Damage", "Gold", "Range Angel_Health", "odd"}),
              (std::vector<std::string>{"SAVE PARTLY DAMAGED\nGOLD WAS RESET",
                                        "SAVE PARTLY DAMAGED\nHEROES WERE RESET"}));
    EXPECT_TRUE(DamagedValuesNotices({"odd"}).empty());
}

// The player is told on screen, one notice at a time, and the reset value is what gets saved.
TEST_F(GameTest, DamagedValuesAreToldOnScreenOnceEach) {
    store.SetInt("Gold", -400);
    store.SetInt("XP", 3);
    store.SetInt("Energy", 50);
    store.SetInt("Angel_Damage", -1);
    // Must run before the wallet is created: the check takes the bad gold out, and the wallet then
    // starts from its default and saves that.
    CheckSavedValues(store);
    MakePopUp();
    auto& wallet = scene.CreateObject("DataManager").AddComponent<DataManager>();
    EXPECT_EQ(wallet.gold, 0) << "the starting gold, not -400";
    // The fallback of -1 tells a saved 0 from a missing key.
    EXPECT_EQ(store.GetInt("Gold", -1), 0);
    Run(0.1f);
    EXPECT_EQ(Notice(), "SAVE PARTLY DAMAGED\nGOLD WAS RESET");
    Run(2.5f);
    EXPECT_EQ(Notice(), "SAVE PARTLY DAMAGED\nHEROES WERE RESET");
    Run(2.5f);
    EXPECT_EQ(Notice(), "");
    // A further wait shows that the notices do not come round again.
    Run(2.5f);
    EXPECT_EQ(Notice(), "");
}

}  // namespace
