#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>

#include "GameTestSupport.h"
#include "Scripts/Data/DataManager.h"
#include "Scripts/Extensions/TransformExtensions.h"
#include "engine/core/Log.h"

using namespace engine;
using game_test::GameTest;

namespace {

struct WalletTest : GameTest {
    Text& goldLabel = MakeLabel("GoldText0");
    Text& xpLabel = MakeLabel("XpText0");
    Text& energyLabel = MakeLabel("EnergyText0");

    // A wallet whose editor values are 100 gold, 5 xp and 7 energy.
    DataManager& MakeWallet() {
        Scene::Batch batch(scene);
        MakePopUp();
        auto& wallet = scene.CreateObject("DataManager").AddComponent<DataManager>();
        wallet.gold = 100;
        wallet.xp = 5;
        wallet.energy = 7;
        wallet.GoldText = {goldLabel};
        wallet.XpText = {xpLabel};
        wallet.EnergyText = {energyLabel};
        return wallet;
    }
};

TEST_F(WalletTest, FirstRunAddsTheWelcomeBonusAndSavesAllThreeKeys) {
    LogCapture log;
    DataManager& wallet = MakeWallet();
    EXPECT_EQ(DataManager::instance.get(), &wallet);
    EXPECT_EQ(wallet.gold, 500);
    EXPECT_EQ(wallet.xp, 5);
    EXPECT_EQ(wallet.energy, 57);
    EXPECT_EQ(store.Entries(), (std::vector<SaveStore::Entry>{{"Energy", SaveStore::Kind::Int, 57},
                                                              {"Gold", SaveStore::Kind::Int, 500},
                                                              {"XP", SaveStore::Kind::Int, 5}}));
    EXPECT_EQ(goldLabel.text(), "500");
    EXPECT_EQ(xpLabel.text(), "5");
    EXPECT_EQ(energyLabel.text(), "57");
    EXPECT_TRUE(log.Contains("GOLD500XP5"));
}

// A kill during the first run's writes (here: at its log line, after both bonus saves) used to
// leave the gold without the energy, and the bonus was never given again.
TEST_F(WalletTest, FirstRunBonusIsSavedWhollyOrNotAtAll) {
    const game_test::ScratchFolder folder("wallet");
    const std::filesystem::path path = folder / "progress.db";
    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        SaveStore fileStore(path);
        SaveStore::SetCurrent(&fileStore);
        Log::SinkHandle killer = Log::AddSink([](LogLevel, std::string_view text) {
            if (text.starts_with("GOLD")) kill(getpid(), SIGKILL);
        });
        MakeWallet();
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    SaveStore fileStore(path);
    EXPECT_FALSE(fileStore.HasKey("Gold"));
    SaveStore::SetCurrent(&fileStore);
    DataManager& wallet = MakeWallet();  // the first run again, bonus and all
    EXPECT_EQ(wallet.gold, 500);
    EXPECT_EQ(wallet.energy, 57);
    EXPECT_EQ(fileStore.GetInt("Energy"), 57);
    SaveStore::SetCurrent(&store);  // the fixture's again, before the file store goes
}

TEST_F(WalletTest, SavedProgressReplacesTheStartingValues) {
    store.SetInt("Gold", 42);
    store.SetInt("XP", 9);
    // No "Energy" yet: the starting energy stays and is saved.
    DataManager& wallet = MakeWallet();
    EXPECT_EQ(wallet.gold, 42);
    EXPECT_EQ(wallet.xp, 9);
    EXPECT_EQ(wallet.energy, 7);
    EXPECT_EQ(store.GetInt("Energy", -1), 7);
    EXPECT_EQ(goldLabel.text(), "42");
}

// A damaged "Gold" reads as absent; taking that for a first run wrote the bonus's energy and the
// starting xp over the player's saved balances.
TEST_F(WalletTest, MissingGoldBesideSavedBalancesIsNoFirstRun) {
    store.SetInt("XP", 9);
    store.SetInt("Energy", 300);
    DataManager& wallet = MakeWallet();
    EXPECT_EQ(wallet.gold, 100);
    EXPECT_EQ(wallet.xp, 9);
    EXPECT_EQ(wallet.energy, 300);
    EXPECT_EQ(store.GetInt("Gold", -1), 100);
    EXPECT_EQ(store.GetInt("Energy", -1), 300);
}

TEST_F(WalletTest, BalanceBelowZeroIsDamageAndLoadsAsZero) {
    struct Case {
        const char* key;
        int saved;
        int gold, xp, energy;
    };
    for (Case c : {Case{"Gold", -22640, 0, 9, 3}, Case{"XP", -1, 42, 0, 3},
                   Case{"Energy", INT_MIN, 42, 9, 0}}) {
        SCOPED_TRACE(c.key);
        store.SetInt("Gold", 42);
        store.SetInt("XP", 9);
        store.SetInt("Energy", 3);
        store.SetInt(c.key, c.saved);
        LogCapture log;
        DataManager& wallet = MakeWallet();
        EXPECT_TRUE(log.Contains(std::string("Saved ") + c.key + " is " + std::to_string(c.saved) +
                                 ", below 0: damaged; using 0"));
        EXPECT_EQ(wallet.gold, c.gold);
        EXPECT_EQ(wallet.xp, c.xp);
        EXPECT_EQ(wallet.energy, c.energy);
        EXPECT_EQ(store.GetInt(c.key, -1), 0);
        Destroy(wallet.gameObject());
        Destroy(PopUpController::instance->gameObject());
        runtime.Step(0.05f);
    }
}

// A save that cannot be written (here its path is a folder) is told once on the notice, after a
// refusal notice that was showing has closed.
TEST_F(WalletTest, SaveTroubleIsToldOnceOnTheNotice) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("deepcast_wallet_folder_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    SaveStore unusable(folder);
    SaveStore::SetCurrent(&unusable);
    DataManager& wallet = MakeWallet();
    wallet.TryPurchaseGold(1000);
    EXPECT_EQ(Notice(), "NOT ENOUGH GOLD");
    Run(2.3f);
    EXPECT_EQ(Notice(), "PROGRESS CANNOT BE\nSAVED THIS SESSION");
    Run(2.3f);
    EXPECT_EQ(Notice(), "");
    wallet.AddGold(1);  // fails to save again; nothing new to tell
    Run(0.5f);
    EXPECT_EQ(Notice(), "");
    std::filesystem::remove_all(folder);
}

// A scene without a notice (a small game's) keeps the trouble untold until one can show it.
TEST_F(WalletTest, SaveTroubleWaitsForASceneWithANotice) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("deepcast_wallet_quiet_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    SaveStore unusable(folder);
    SaveStore::SetCurrent(&unusable);
    scene.CreateObject("DataManager").AddComponent<DataManager>();
    Run(1);
    MakePopUp();
    Run(0.5f);
    EXPECT_EQ(Notice(), "PROGRESS CANNOT BE\nSAVED THIS SESSION");
    std::filesystem::remove_all(folder);
}

TEST_F(WalletTest, PurchasesAtBelowAndAboveTheHolding) {
    struct Case {
        int price;
        bool paid;
        int left;
    };
    // The holding is 100 of each.
    for (Case c :
         {Case{100, true, 0}, Case{99, true, 1}, Case{101, false, 100}, Case{0, true, 100}}) {
        SCOPED_TRACE("price " + std::to_string(c.price));
        store.SetInt("Gold", 100);
        store.SetInt("Energy", 100);
        DataManager& wallet = MakeWallet();

        EXPECT_EQ(wallet.TryPurchaseGold(c.price), c.paid);
        EXPECT_EQ(wallet.gold, c.left);
        EXPECT_EQ(store.GetInt("Gold"), c.left);
        EXPECT_EQ(goldLabel.text(), std::to_string(c.left));
        EXPECT_EQ(Notice(), c.paid ? "" : "NOT ENOUGH GOLD");
        runtime.StepFrames(60, 0.05f);  // the notice closes

        EXPECT_EQ(wallet.TryPurchaseEnergy(c.price), c.paid);
        EXPECT_EQ(wallet.energy, c.left);
        EXPECT_EQ(store.GetInt("Energy"), c.left);
        EXPECT_EQ(energyLabel.text(), std::to_string(c.left));
        EXPECT_EQ(Notice(), c.paid ? "" : "NOT ENOUGH ENERGY");

        Destroy(wallet.gameObject());
        Destroy(PopUpController::instance->gameObject());
        runtime.StepFrames(60, 0.05f);
    }
}

// Mend: a negative price would be a credit, and INT_MIN overflowed the subtraction.
TEST_F(WalletTest, NegativePricesAreRefusedWithAnErrorAndChangeNothing) {
    DataManager& wallet = MakeWallet();
    const std::vector<SaveStore::Entry> saved = store.Entries();
    for (int price : {-1, INT_MIN}) {
        SCOPED_TRACE(price);
        LogCapture log;
        EXPECT_FALSE(wallet.TryPurchaseGold(price));
        EXPECT_FALSE(wallet.TryPurchaseEnergy(price));
        EXPECT_EQ(wallet.gold, 500);
        EXPECT_EQ(wallet.energy, 57);
        EXPECT_EQ(goldLabel.text(), "500");
        EXPECT_EQ(store.Entries(), saved);
        EXPECT_EQ(Notice(), "");
        for (const char* what : {"gold", "energy"})
            EXPECT_TRUE(log.Contains("A purchase for " + std::to_string(price) + " " + what +
                                     " is refused: a price cannot be negative"));
        EXPECT_EQ(log.Lines().size(), 2u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    }
}

TEST_F(WalletTest, CreditsRefreshTheLabelsAndSave) {
    DataManager& wallet = MakeWallet();
    wallet.AddGold(25);
    wallet.AddXP(3);
    wallet.AddEnergy(-7);
    EXPECT_EQ(goldLabel.text(), "525");
    EXPECT_EQ(xpLabel.text(), "8");
    EXPECT_EQ(energyLabel.text(), "50");
    EXPECT_EQ(store.GetInt("Gold"), 525);
    EXPECT_EQ(store.GetInt("XP"), 8);
    EXPECT_EQ(store.GetInt("Energy"), 50);
}

TEST_F(WalletTest, CreditsStopAtTheLargestAmountInsteadOfWrappingNegative) {
    store.SetInt("Gold", INT_MAX - 10);
    DataManager& wallet = MakeWallet();
    wallet.AddGold(100);
    EXPECT_EQ(wallet.gold, INT_MAX);
    EXPECT_EQ(store.GetInt("Gold"), INT_MAX);
    EXPECT_EQ(goldLabel.text(), std::to_string(INT_MAX));
}

TEST_F(WalletTest, SecondWalletLoadsAndSavesWhileItRemovesItself) {
    DataManager& first = MakeWallet();
    // What the second finds differs from what the first left: 42 gold, no "XP", no "Energy".
    store.DeleteAll();
    store.SetInt("Gold", 42);
    LogCapture log;
    Ref<DataManager> second = MakeWallet();
    ASSERT_TRUE(second);  // removed only at the end of the frame
    EXPECT_TRUE(second->gameObject().isDestroying());
    EXPECT_EQ(second->gold, 42);
    EXPECT_EQ(second->xp, 0);
    EXPECT_EQ(second->energy, 7);
    EXPECT_EQ(store.Entries(), (std::vector<SaveStore::Entry>{{"Energy", SaveStore::Kind::Int, 7},
                                                              {"Gold", SaveStore::Kind::Int, 42},
                                                              {"XP", SaveStore::Kind::Int, 0}}));
    EXPECT_EQ(goldLabel.text(), "42");
    EXPECT_TRUE(log.Contains("GOLD42XP0"));

    runtime.Step(0.05f);
    EXPECT_EQ(DataManager::instance.get(), &first);
    EXPECT_EQ(first.gold, 500);
    EXPECT_FALSE(second);
}

struct NoticeTest : GameTest {
    PopUpController& popUp = MakePopUp();
    GameObject& panel = *popUp.popUpPanel;
};

TEST_F(NoticeTest, OpensStandsAndClosesByItself) {
    popUp.OpenPopUp("NOT ENOUGH TOKENS");
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_EQ(popUp.popUpText->text(), "NOT ENOUGH TOKENS");
    EXPECT_EQ(panel.transform().localScale(), (Vec3{0, 0, 0}));
    Run(0.2f);
    EXPECT_NEAR(panel.transform().localScale().x, 1, 1e-4);
    Run(1.8f);  // standing
    EXPECT_TRUE(panel.activeSelf());
    Run(0.25f);
    EXPECT_FALSE(panel.activeSelf());
}

TEST_F(NoticeTest, SecondNoticeInQuickSuccessionClosesTheFirstAndIsNeverShown) {
    popUp.OpenPopUp("NOT ENOUGH GOLD");
    Run(0.1f);
    popUp.OpenPopUp("NOT ENOUGH ENERGY");
    EXPECT_EQ(popUp.popUpText->text(), "NOT ENOUGH GOLD");
    Run(0.25f);
    EXPECT_FALSE(panel.activeSelf());
    // The first notice's stand ends with nothing to close, and nothing reopens.
    for (int i = 0; i < 60; ++i) {
        runtime.Step(0.05f);
        EXPECT_FALSE(panel.activeSelf());
    }
    EXPECT_EQ(popUp.popUpText->text(), "NOT ENOUGH GOLD");
}

// Mend: a notice closed early, while opening or while standing, leaves nothing behind that could
// close a later one.
TEST_F(NoticeTest, NoticeClosedEarlyDoesNotCutTheNextOneShort) {
    struct Case {
        const char* when;
        float closeAt;
        float nextAt;
    };
    for (Case c : {Case{"opening", 0.1f, 1.0f}, Case{"standing", 1.0f, 1.5f}}) {
        SCOPED_TRACE(c.when);
        popUp.OpenPopUp("NOT ENOUGH GOLD");
        Run(c.closeAt);
        popUp.OpenPopUp("NOT ENOUGH ENERGY");  // closes the first notice
        Run(c.nextAt - c.closeAt);
        ASSERT_FALSE(panel.activeSelf());
        popUp.OpenPopUp("NOT ENOUGH TOKENS");  // opens for 0.2 s, then stands for 1.8 s
        Run(1.9f);
        EXPECT_TRUE(panel.activeSelf());
        EXPECT_EQ(popUp.popUpText->text(), "NOT ENOUGH TOKENS");
        EXPECT_NEAR(panel.transform().localScale().x, 1, 1e-4);
        Run(0.2f);  // closing
        EXPECT_TRUE(panel.activeSelf());
        Run(0.2f);  // closed
        EXPECT_FALSE(panel.activeSelf());
        Run(2.5f);  // nothing of this case is left running
    }
}

TEST_F(GameTest, ClearEmptiesTheContainerAtOnce) {
    GameObject& list = scene.CreateObject("List");
    Ref<GameObject> rows[3];
    for (auto& row : rows) row = scene.CreateObject("Row", &list.transform());

    TransformExtensions::Clear(list.transform());
    EXPECT_EQ(list.transform().childCount(), 0);
    for (auto& row : rows) {
        ASSERT_TRUE(row);  // destroyed only at the end of the frame
        EXPECT_TRUE(row->isDestroying());
        EXPECT_EQ(row->transform().parent(), nullptr);
    }
    runtime.Step(0.05f);
    for (auto& row : rows) EXPECT_FALSE(row);

    TransformExtensions::Clear(list.transform());  // nothing to clear
    EXPECT_EQ(list.transform().childCount(), 0);
    EXPECT_FALSE(list.isDestroying());
}

}  // namespace
