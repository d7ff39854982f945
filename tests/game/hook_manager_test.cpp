/*
 * Tests how HookManager loads saved stats, prices upgrades, moves tokens and answers game signals,
 * by driving a real instance in a small scene. A test first puts any saved progress into the
 * store, then calls MakeStats, which wires the labels and button and runs one frame. After that it
 * calls the manager or raises a signal, and compares fields, label texts, the notice, the log and
 * the store. The signals, the throw count and the manager's instance pointer are static, so tests
 * that build several managers must remove each one before making the next.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "Scripts/Managers/HookManager.h"
#include "Scripts/Tower/EnemyTowerController.h"
#include "Scripts/Tower/TowerController.h"
#include "Scripts/Upgrade Select/UpgradeSelectManager.h"
#include "engine/core/Log.h"
#include "engine/render/Animator.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Graphic.h"

using namespace engine;
using game_test::GameTest;

namespace {

// The labels and sprites are built with the fixture, before the test body runs, while the manager
// waits for MakeStats. That gap is where a test fills the store. The labels belong to the scene
// and not to the manager, so they can still be read after the manager is destroyed.
struct HookManagerTest : GameTest {
    Text& lengthCost = MakeLabel("LengthCostText");
    Text& lengthValue = MakeLabel("LengthValueText");
    Text& menuLengthValue = MakeLabel("MenuLengthValueText");
    Text& strengthCost = MakeLabel("StrengthCostText");
    Text& strengthValue = MakeLabel("StrengthValueText");
    Text& offlineCost = MakeLabel("OfflineCostText");
    Text& tokenLabel = MakeLabel("TokenText");
    SpritePtr front = Sprites::Load("art/button_round_front.png");
    SpritePtr back = Sprites::Load("art/button_round_back.png");

    // A HookManager on the saved progress as the test left it, after its first frame.
    HookManager& MakeStats() {
        // Declared outside the block because the batch has to close before the frame is stepped,
        // while the pointer is still needed afterwards.
        HookManager* stats;
        {
            // The fields below are filled while the batch is open, so the manager is fully wired
            // by the time the first frame runs.
            Scene::Batch batch(scene);
            MakePopUp();
            GameObject& button = scene.CreateObject("StartThrowButton");
            button.AddComponent<Image>();
            // "Idle" is the state name that the affordability test expects the animator to report
            // while the button pulses.
            button.AddComponent<Animator>().AddState("Idle", AnimationState::Pulse(0.04f, 1.2f));
            stats = &scene.CreateObject("HookManager").AddComponent<HookManager>();
            stats->lengthCostText = lengthCost;
            stats->lengthValueText = lengthValue;
            stats->menuLengthValueText = menuLengthValue;
            stats->strengthCostText = strengthCost;
            stats->strengthValueText = strengthValue;
            stats->offlineCostText = offlineCost;
            stats->tokenText = tokenLabel;
            stats->startThrowButton = button;
            stats->startThrowButtonFront = front;
            stats->startThrowButtonBack = back;
        }
        // The tokens become 20 during this frame, so a test that needs another amount sets it
        // after MakeStats has returned.
        runtime.Step(0.05f);
        return *stats;
    }

    // Every number and label an upgrade may change, for before/after comparisons.
    std::vector<std::string> Snapshot(const HookManager& stats) const {
        // Each number carries its name, so a failed comparison shows which value moved. The label
        // texts are copied as they stand, which also catches a label that was rewritten although
        // its number stayed the same.
        return {"length " + std::to_string(stats.hookLength),
                "strength " + std::to_string(stats.hookStrength),
                "level " + std::to_string(stats.offlineEarnings),
                "length cost " + std::to_string(stats.lengthCost),
                "strength cost " + std::to_string(stats.strengthCost),
                "tower cost " + std::to_string(stats.towerUpgradeCost),
                "tokens " + std::to_string(stats.token),
                lengthCost.text(),
                lengthValue.text(),
                menuLengthValue.text(),
                strengthCost.text(),
                strengthValue.text(),
                offlineCost.text(),
                tokenLabel.text()};
    }

    // How many listeners each of the five signals the HookManager joins has.
    static std::vector<std::size_t> ListenerCounts() {
        // The order matches RaiseAllFive. Callers compare with five equal numbers: 0 with no
        // manager left, 1 with one, 2 while a second one still waits for its removal.
        return {UpgradeSelectManager::hookLenghtItem.ListenerCount(),
                UpgradeSelectManager::hookStranghtItem.ListenerCount(),
                UpgradeSelectManager::tokenAddItem.ListenerCount(),
                TowerController::onGameLose.ListenerCount(),
                EnemyTowerController::onGameWin.ListenerCount()};
    }
    // The order matters for the tokens: loss and win both set them back to 20, so they come after
    // the gain. Starting from 20, the gain gives 35 and the reset 20; with the gain raised last,
    // 35 would remain.
    static void RaiseAllFive() {
        UpgradeSelectManager::hookLenghtItem.Raise();
        UpgradeSelectManager::hookStranghtItem.Raise();
        UpgradeSelectManager::tokenAddItem.Raise(15);
        TowerController::onGameLose.Raise();
        EnemyTowerController::onGameWin.Raise();
    }
};

TEST_F(HookManagerTest, FreshStoreLabels) {
    HookManager& stats = MakeStats();
    // The length is held as a negative depth, so 30 m is -30; lengthMetres() gives the same length
    // as a positive number.
    EXPECT_EQ(stats.hookLength, -30);
    EXPECT_EQ(stats.hookStrength, 3);
    EXPECT_EQ(stats.offlineEarnings, 3);
    EXPECT_EQ(stats.token, 20);  // the editor's 0 and 20 on the first frame
    EXPECT_EQ(lengthCost.text(), "120");
    EXPECT_EQ(strengthCost.text(), "120");
    EXPECT_EQ(offlineCost.text(), "120");
    // The two length labels differ in the step they offer: 10 m for the in-battle purchase, 1 m
    // for the menu upgrade.
    EXPECT_EQ(lengthValue.text(), "30m <color=green>+10 m</color>");
    EXPECT_EQ(menuLengthValue.text(), "30m <color=green>+1 m</color>");
    EXPECT_EQ(strengthValue.text(), "3 heroes <color=green>+1</color>");
    EXPECT_EQ(tokenLabel.text(), "20");
    EXPECT_TRUE(store.Entries().empty());  // nothing is written by loading
}

TEST_F(HookManagerTest, TokenPurchasesAtBelowAndAboveTheHolding) {
    HookManager& stats = MakeStats();
    struct Case {
        int price;
        bool paid;
        int left;
    };
    // The prices lie on and either side of the 20 tokens held. An exact match is paid and leaves
    // 0, while one token too few leaves the holding untouched.
    for (Case c : {Case{20, true, 0}, Case{19, true, 1}, Case{21, false, 20}}) {
        SCOPED_TRACE("price " + std::to_string(c.price));
        stats.token = 20;
        // Brings the label back to 20 together with the field. Otherwise the refused case, which
        // must read 20, would start from the 1 left by the case before it.
        stats.UpdateTokenText();
        EXPECT_EQ(stats.TryPurchaseToken(c.price), c.paid);
        EXPECT_EQ(stats.token, c.left);
        EXPECT_EQ(tokenLabel.text(), std::to_string(c.left));
        EXPECT_EQ(Notice(), c.paid ? "" : "NOT ENOUGH TOKENS");
        Run(2.5f);
    }
}

// Mend: a negative price would be a credit, and INT_MIN overflowed the subtraction.
TEST_F(HookManagerTest, NegativeTokenPricesAreRefusedWithAnError) {
    HookManager& stats = MakeStats();
    for (int price : {-1, INT_MIN}) {
        SCOPED_TRACE(price);
        // A fresh capture for each price, so the message for -1 cannot stand in for the one for
        // INT_MIN.
        LogCapture log;
        EXPECT_FALSE(stats.TryPurchaseToken(price));
        EXPECT_EQ(stats.token, 20);
        EXPECT_EQ(tokenLabel.text(), "20");
        EXPECT_EQ(Notice(), "");
        EXPECT_TRUE(log.Contains("A purchase for " + std::to_string(price) +
                                 " tokens is refused: a price cannot be negative"));
    }
}

TEST_F(HookManagerTest, BuyingLengthAndStrengthPaysTheTablePrice) {
    HookManager& stats = MakeStats();
    // Exactly the price for 30 m, so the purchase empties the holding. The new length of 40 m then
    // moves the next price from 120 to 151.
    stats.token = 120;
    stats.BuyLength();
    EXPECT_EQ(stats.token, 0);
    EXPECT_EQ(stats.lengthMetres(), 40);
    EXPECT_EQ(lengthCost.text(), "151");
    EXPECT_EQ(lengthValue.text(), "40m <color=green>+10 m</color>");

    stats.BuyStrength();  // 120 needed, none left
    EXPECT_EQ(Notice(), "NOT ENOUGH TOKENS");
    EXPECT_EQ(stats.hookStrength, 3);
    // Five more than the price, to show that the price is subtracted and not the whole holding:
    // 125 - 120 = 5.
    stats.token = 125;
    stats.BuyStrength();
    EXPECT_EQ(stats.token, 5);
    EXPECT_EQ(stats.hookStrength, 4);
    EXPECT_EQ(strengthCost.text(), "151");
    EXPECT_EQ(strengthValue.text(), "4 heroes <color=green>+1</color>");
    EXPECT_TRUE(store.Entries().empty());  // in-battle upgrades are never saved
}

TEST_F(HookManagerTest, MenuUpgradeAddsOneMetreAndSavesIt) {
    // Must come before MakeStats, which loads the saved values. 39 is the last metre at the 120
    // price: lengths from 30 to 39 share one price, so a single metre more reaches 40 and the
    // price of 151.
    store.SetInt("Length", 39);
    HookManager& stats = MakeStats();
    EXPECT_EQ(lengthCost.text(), "120");
    stats.UpgradeLenght();
    EXPECT_EQ(stats.lengthMetres(), 40);
    EXPECT_EQ(store.GetInt("Length"), 40);
    EXPECT_EQ(lengthCost.text(), "151");
    EXPECT_EQ(menuLengthValue.text(), "40m <color=green>+1 m</color>");
}

TEST_F(HookManagerTest, PowerUpsUpgradeForFreeThroughTheirSignals) {
    HookManager& stats = MakeStats();
    // Far below the price of 120, so these upgrades could not go ahead if they were charged. The 7
    // also makes the later gain visible: 7 + 15 = 22.
    stats.token = 7;
    UpgradeSelectManager::hookLenghtItem.Raise();
    UpgradeSelectManager::hookStranghtItem.Raise();
    EXPECT_EQ(stats.token, 7);
    EXPECT_EQ(stats.lengthMetres(), 40);
    EXPECT_EQ(stats.hookStrength, 4);
    EXPECT_EQ(lengthCost.text(), "151");
    EXPECT_EQ(strengthCost.text(), "151");
    UpgradeSelectManager::tokenAddItem.Raise(15);
    EXPECT_EQ(stats.token, 22);
    EXPECT_EQ(tokenLabel.text(), "22");

    // Destroyed, it hears nothing more: its labels stay as they were.
    Destroy(stats.gameObject());
    // Destroy only marks the object; the subscriptions are gone once this frame has removed it.
    runtime.Step(0.05f);
    EXPECT_EQ(ListenerCounts(), (std::vector<std::size_t>(5, 0)));
    const std::vector<std::string> labels = {lengthCost.text(), strengthCost.text(),
                                             tokenLabel.text()};
    RaiseAllFive();
    EXPECT_EQ((std::vector<std::string>{lengthCost.text(), strengthCost.text(), tokenLabel.text()}),
              labels);
}

TEST_F(HookManagerTest, SecondInstanceRemovesItselfAndLeavesEverySignal) {
    HookManager& first = MakeStats();
    // A Ref and not a plain pointer, because it turns empty when the object is removed, which the
    // test checks below.
    Ref<HookManager> second;
    {
        Scene::Batch batch(scene);
        second = scene.CreateObject("HookManager").AddComponent<HookManager>();
    }
    // Its creation goes on to the end, subscriptions included, and its removal undoes them.
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->gameObject().isDestroying());
    // Two on each signal: the surplus manager has subscribed like the first and holds on until the
    // next frame removes it.
    EXPECT_EQ(ListenerCounts(), (std::vector<std::size_t>(5, 2)));
    runtime.Step(0.05f);
    EXPECT_FALSE(second);
    EXPECT_EQ(HookManager::instance.get(), &first);
    EXPECT_EQ(ListenerCounts(), (std::vector<std::size_t>(5, 1)));
    // Heard once, by the first: 20 + 15 tokens, then back to 20 by the loss and the win.
    RaiseAllFive();
    EXPECT_EQ(first.token, 20);
    EXPECT_EQ(first.lengthMetres(), 40);
    EXPECT_EQ(first.hookStrength, 4);
}

TEST_F(HookManagerTest, TowerUpgradeRaisesTheLevelAndItsPrice) {
    HookManager& stats = MakeStats();
    // Raises the level from 3 to 4 and moves the price along the same steps as length and
    // strength, from 120 to 151, without touching the tokens.
    stats.BuyOfflineEarnings();
    EXPECT_EQ(stats.offlineEarnings, 4);
    EXPECT_EQ(stats.towerUpgradeCost, 151);
    EXPECT_EQ(offlineCost.text(), "151");
    EXPECT_EQ(stats.token, 20);            // the caller has already paid
    EXPECT_TRUE(store.Entries().empty());  // an in-battle upgrade
}

TEST_F(HookManagerTest, CollectCreditsTheGainOnceOrTwice) {
    HookManager& stats = MakeStats();
    stats.totalGain = 25;
    struct Case {
        const char* name;
        void (HookManager::*collect)();
        int tokens;
    };
    // Both cases run on one manager, so the second starts from the first one's result: 20 + 25 =
    // 45, then 45 + 2 * 25 = 95. This also needs totalGain to keep its 25 after the first
    // collection.
    for (Case c : {Case{"single", &HookManager::CollectMoney, 45},
                   Case{"double", &HookManager::CollectDoubleMoney, 95}}) {
        SCOPED_TRACE(c.name);
        (stats.*c.collect)();
        EXPECT_EQ(stats.token, c.tokens);
        EXPECT_EQ(tokenLabel.text(), std::to_string(c.tokens));
    }
}

TEST_F(HookManagerTest, StartThrowButtonShowsWhetherTheNextThrowIsAffordable) {
    HookManager& stats = MakeStats();
    GameObject& button = *stats.startThrowButton;
    // With three throws made and the default step of 10 tokens per throw, the next throw costs 30.
    Hook::throwCount = 3;
    // This order takes the button from affordable to not affordable and back, so the animation has
    // to stop and then start again.
    for (int tokens : {30, 29, 31}) {
        SCOPED_TRACE(tokens);
        stats.token = tokens;
        // The button follows the tokens frame by frame, so a new amount shows only after a step.
        runtime.Step(0.05f);
        const bool affordable = tokens >= 30;
        EXPECT_EQ(button.GetComponent<Image>()->sprite, affordable ? front : back);
        EXPECT_EQ(button.GetComponent<Animator>()->isPlaying(), affordable);
        EXPECT_EQ(button.GetComponent<Animator>()->currentState(), affordable ? "Idle" : "");
    }
}

// The mends: no price is read outside the table, and an upgrade that would need one is refused
// with a notice and changes nothing.
TEST_F(HookManagerTest, UpgradesBeyondThePriceTableAreRefused) {
    struct Case {
        const char* key;
        int saved;
        // Wrapped in a lambda so that upgrades can share one field whatever they return; the
        // results are dropped here, and the notice and snapshot tell the outcome.
        std::function<void(HookManager&)> upgrade;
        const char* notice;
    };
    // Each start is one upgrade short of leaving the table, which ends at 219 m and at level 21.
    // By 10 m, 210 would become 220 and 215 would become 225; by 1 m, 219 would become 220; levels
    // would go from 21 to 22.
    const Case cases[] = {
        {"Length", 210, [](HookManager& m) { m.BuyLength(); }, "LENGTH MAX SIZE"},
        {"Length", 219, [](HookManager& m) { m.UpgradeLenght(); }, "LENGTH MAX SIZE"},
        {"Length", 215, [](HookManager& m) { m.PowerUpLength(); }, "LENGTH MAX SIZE"},
        {"Strength", 21, [](HookManager& m) { m.BuyStrength(); }, "STRENGTH MAX SIZE"},
        {"Strength", 21, [](HookManager& m) { m.PowerUpStrength(); }, "STRENGTH MAX SIZE"},
        {"Offline", 21, [](HookManager& m) { m.BuyOfflineEarnings(); }, "TOWER MAX LEVEL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.saved));
        // Clears the key of the case before, so that the store holds exactly one entry when its
        // size is checked.
        store.DeleteAll();
        store.SetInt(c.key, c.saved);
        HookManager& stats = MakeStats();
        // Well above the highest price of 11687, so a refusal can only come from the end of the
        // table and not from a lack of tokens.
        stats.token = 100000;
        // Updates the token label before the snapshot, so that a later refresh of the label cannot
        // look like a change made by the upgrade.
        stats.UpdateTokenText();
        const std::vector<std::string> before = Snapshot(stats);
        c.upgrade(stats);
        EXPECT_EQ(Notice(), c.notice);
        EXPECT_EQ(Snapshot(stats), before);  // values, prices, tokens and labels
        EXPECT_EQ(store.GetInt(c.key), c.saved);
        EXPECT_EQ(store.Entries().size(), 1u);
        // MakeStats builds a new manager and pop-up for each case. If the old manager were still
        // there, the new one would count as a second instance and remove itself, so both are
        // destroyed and a frame is run to finish the removal.
        Destroy(stats.gameObject());
        Destroy(PopUpController::instance->gameObject());
        runtime.Step(0.05f);
    }
}

// Mend: the callers of these two pay first, so they ask before paying whether the upgrade would
// go ahead; the upgrade itself says whether it did.
TEST_F(HookManagerTest, UpgradesPaidByTheCallerCanBeCheckedFirst) {
    struct Case {
        const char* key;
        int saved;
        bool (HookManager::*check)();
        bool (HookManager::*upgrade)();
        bool goesAhead;
        const char* notice;
    };
    // Each pair straddles the limit: 218 m may still grow to 219 but 219 may not reach 220, and
    // the tower may go from level 20 to 21 but not to 22.
    const Case cases[] = {
        {"Length", 218, &HookManager::CanUpgradeLenght, &HookManager::UpgradeLenght, true, ""},
        {"Length", 219, &HookManager::CanUpgradeLenght, &HookManager::UpgradeLenght, false,
         "LENGTH MAX SIZE"},
        {"Offline", 20, &HookManager::CanBuyOfflineEarnings, &HookManager::BuyOfflineEarnings, true,
         ""},
        {"Offline", 21, &HookManager::CanBuyOfflineEarnings, &HookManager::BuyOfflineEarnings,
         false, "TOWER MAX LEVEL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.saved));
        store.DeleteAll();
        store.SetInt(c.key, c.saved);
        HookManager& stats = MakeStats();
        const std::vector<std::string> before = Snapshot(stats);
        EXPECT_EQ((stats.*c.check)(), c.goesAhead);
        // Read before the upgrade runs, because the check itself must show the notice when it
        // refuses.
        EXPECT_EQ(Notice(), c.notice);
        EXPECT_EQ(Snapshot(stats), before);  // asking changes nothing
        EXPECT_EQ((stats.*c.upgrade)(), c.goesAhead);
        // The condition counts as 1 or 0: only a length upgrade that goes ahead is saved, so 218
        // becomes 219, while the tower's 20 stays 20 in the store even after its upgrade. The
        // std::string makes this a comparison of text and not of pointers.
        EXPECT_EQ(store.GetInt(c.key), c.saved + (c.goesAhead && c.key == std::string("Length")));
        Destroy(stats.gameObject());
        Destroy(PopUpController::instance->gameObject());
        runtime.Step(0.05f);
    }
}

TEST_F(HookManagerTest, LastUpgradesInsideTheTableStillGoAhead) {
    // 209 + 10 gives 219, the longest length the table covers, just as strength 20 goes to 21.
    // Both purchases cost 9000 and move the price on to 11687, leaving 82000 tokens.
    store.SetInt("Length", 209);
    store.SetInt("Strength", 20);
    HookManager& stats = MakeStats();
    stats.token = 100000;
    stats.BuyLength();
    EXPECT_EQ(stats.lengthMetres(), 219);
    EXPECT_EQ(stats.lengthCost, 11687);
    stats.BuyStrength();
    EXPECT_EQ(stats.hookStrength, 21);
    EXPECT_EQ(stats.strengthCost, 11687);
    EXPECT_EQ(stats.token, 100000 - 9000 - 9000);
}

TEST_F(HookManagerTest, AtOneHundredMetresTheNoticeShowsAndTheUpgradeGoesAhead) {
    store.SetInt("Length", 100);
    HookManager& stats = MakeStats();
    stats.token = 1000;
    stats.BuyLength();
    // The same text as a refusal, but here the purchase is carried out: 687 tokens are paid and
    // the length goes from 100 to 110 m. The notice alone therefore does not tell whether an
    // upgrade happened; the values do.
    EXPECT_EQ(Notice(), "LENGTH MAX SIZE");
    EXPECT_EQ(stats.lengthMetres(), 110);
    EXPECT_EQ(stats.token, 1000 - 687);
}

TEST_F(HookManagerTest, DamagedSavedStatsAreBroughtIntoThePriceTable) {
    struct Case {
        const char* key;
        int saved;
        int metresOrLevel;
    };
    // Values are clamped to the nearest end of the range: lengths to 30 to 219 m, strength to 3 to
    // 21. So -40 and 5 both load as 30, and 5000 as 219.
    for (Case c : {Case{"Length", 5, 30}, Case{"Length", 5000, 219}, Case{"Length", -40, 30},
                   Case{"Strength", 0, 3}, Case{"Strength", 99, 21}, Case{"Offline", -1, 3}}) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.saved));
        store.DeleteAll();
        store.SetInt(c.key, c.saved);
        // Opened before MakeStats because the message is written while the saved values are
        // loaded.
        LogCapture log;
        HookManager& stats = MakeStats();
        const int loaded = c.key == std::string("Length")     ? stats.lengthMetres()
                           : c.key == std::string("Strength") ? stats.hookStrength
                                                              : stats.offlineEarnings;
        EXPECT_EQ(loaded, c.metresOrLevel);
        EXPECT_TRUE(log.Contains(std::string("Saved ") + c.key + " " + std::to_string(c.saved) +
                                 " lies outside the price table; using " +
                                 std::to_string(c.metresOrLevel)));
        EXPECT_EQ(store.GetInt(c.key), c.saved);  // the store is left as it is
        Destroy(stats.gameObject());
        Destroy(PopUpController::instance->gameObject());
        runtime.Step(0.05f);
    }
}

}  // namespace
